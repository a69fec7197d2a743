#pragma once

#include "engine/base/Color4F.h"
#include "models/objects/VxModelObjectAsset.h"

#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeColor;
class VxAttributeFloat;
class VxModelPolygon;

// The generated base of the 2D light: its radius, colour and whether it
// casts shadows. It collides through a 10 x 10 square of its own (never
// written, never registered).
class VxBaseModelObjectLight : public VxModelObjectAsset {
public:
    explicit VxBaseModelObjectLight(const std::string& name);
    // A copy gets a new square of its own.
    VxBaseModelObjectLight(const VxBaseModelObjectLight& source);

    std::shared_ptr<VxModel> collisionShape() const override;
    // 60 x 60 at any time.
    engine::Size contentSize(float time) const override;

    float radius() const;
    engine::Color4F color() const;
    bool castShadow() const;

protected:
    std::shared_ptr<VxModelPolygon> m_shape;
    VxAttributeFloat* m_radius = nullptr;
    VxAttributeColor* m_color = nullptr;
    VxAttributeBool* m_castShadow = nullptr;
};
