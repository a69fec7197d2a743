#pragma once

#include "core/VxModelIdentity.h"
#include "engine/math/Vec3.h"
#include "models/components/VxModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttribute;
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeInt;
class VxAttributeVector3D;

// Plays the curves that "Out" (a number) and "3D" (three axes) carry over
// "Duration" frames and sends the sampled values; "Output" marks the end.
class VxModelComponentAnimationCurve : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentAnimationCurve)

public:
    explicit VxModelComponentAnimationCurve(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentAnimationCurve(const VxModelComponentAnimationCurve& source);

    float out() const;
    engine::Vec3 vector3D() const;
    std::int32_t duration() const;
    bool play() const;
    bool looped() const;

    // "Duration" in seconds: frames of 1/30 s, negative ones included.
    float durationSeconds() const;

private:
    VxAttributeFloat* m_out = nullptr;
    VxAttributeVector3D* m_vector3D = nullptr;
    VxAttributeInt* m_duration = nullptr;
    VxAttributeBool* m_play = nullptr;
    VxAttributeBool* m_looped = nullptr;
    VxAttribute* m_output = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentAnimationCurve();
