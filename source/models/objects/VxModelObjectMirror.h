#pragma once

#include "core/VxModelIdentity.h"
#include "engine/base/Color4F.h"
#include "models/objects/VxModelObjectAsset.h"

#include <memory>
#include <string>

class VxAttributeColor;
class VxModelPolygon;

// A reflecting area of a 2D world with a shade colour. A change of its
// "Scale" is held within 0 .. 40.96 per axis (the value read from a file is
// kept as read). It collides through a 10 x 10 square of its own (never
// written, never registered).
class VxModelObjectMirror : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectMirror)

public:
    explicit VxModelObjectMirror(const std::string& name);
    // A copy gets a new square of its own.
    VxModelObjectMirror(const VxModelObjectMirror& source);

    // A change of "Scale" outside the limit is first set back within it
    // (which notifies on its own), then every change is passed on.
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange kind) override;
    std::shared_ptr<VxModel> collisionShape() const override;
    // 60 x 60 at any time.
    engine::Size contentSize(float time) const override;

    engine::Color4F color() const;

private:
    std::shared_ptr<VxModelPolygon> m_shape;
    VxAttributeColor* m_color = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectMirror();
