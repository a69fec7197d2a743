#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttributePoint;
class VxAttributeSprite;
class VxAttributeVector3D;
class VxModelSpriteContainer;

// An icon facing the camera next to its entity. Its texture stays out of
// the texture atlas.
class VxModelComponentBillboardIcon : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentBillboardIcon)

public:
    explicit VxModelComponentBillboardIcon(const std::string& name);
    VxModelComponentBillboardIcon(const VxModelComponentBillboardIcon& source);

    std::shared_ptr<VxModelSpriteContainer> texture() const;
    engine::Vec3 position() const;
    engine::Vec2 scale() const;

private:
    VxAttributeSprite* m_texture = nullptr;
    VxAttributeVector3D* m_position = nullptr;
    VxAttributePoint* m_scale = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentBillboardIcon();
