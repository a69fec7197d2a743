#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObject.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeSprite;

// A scrolling background layer of a 2D world: a picture ("Image") with a
// scrolling "Speed", a "Tiling Offset" and a "Fixed Rotation" flag.
class VxModelObjectBackground : public VxModelObject {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectBackground)

public:
    explicit VxModelObjectBackground(const std::string& name);
    VxModelObjectBackground(const VxModelObjectBackground& source);

    // The picture "Image" refers to, or empty.
    std::shared_ptr<VxModel> frameSource() const override;

    std::shared_ptr<VxModel> image() const;
    float speed() const;
    float tilingOffset() const;
    bool fixedRotation() const;

private:
    VxAttributeSprite* m_image = nullptr;
    VxAttributeFloat* m_speed = nullptr;
    VxAttributeFloat* m_tilingOffset = nullptr;
    VxAttributeBool* m_fixedRotation = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectBackground();
