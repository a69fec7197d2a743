#pragma once

#include "core/VxModelIdentity.h"
#include "engine/base/Color4F.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttribute;
class VxAttributeAnimation;
class VxAttributeBool;
class VxAttributeColor;
class VxAttributeInt;
class VxAttributePoint;
class VxAttributeVector3D;
class VxModelAnimation;

// A frame animation of 2D images shown in a 3D scene, flat or as a
// billboard; "End" is signalled when it ends.
class VxModelComponentAnimation : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentAnimation)

public:
    explicit VxModelComponentAnimation(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentAnimation(const VxModelComponentAnimation& source);

    bool enabled() const;
    std::shared_ptr<VxModelAnimation> animation() const;
    engine::Color4F color() const;
    bool additiveBlending() const;
    bool mode3D() const;
    std::int32_t depthOrder() const;
    bool billboard() const;
    bool twoSided() const;
    engine::Vec3 position3D() const;
    engine::Vec3 rotation3D() const;
    engine::Vec2 scale3D() const;
    bool looped() const;

private:
    VxAttributeBool* m_enabled = nullptr;
    VxAttributeAnimation* m_animation = nullptr;
    VxAttributeColor* m_color = nullptr;
    VxAttribute* m_end = nullptr;
    VxAttributeBool* m_additiveBlending = nullptr;
    VxAttributeBool* m_mode3D = nullptr;
    VxAttributeInt* m_depthOrder = nullptr;
    VxAttributeBool* m_billboard = nullptr;
    VxAttributeBool* m_twoSided = nullptr;
    VxAttributeVector3D* m_position3D = nullptr;
    VxAttributeVector3D* m_rotation3D = nullptr;
    VxAttributePoint* m_scale3D = nullptr;
    VxAttributeBool* m_looped = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentAnimation();
