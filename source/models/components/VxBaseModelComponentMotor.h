#pragma once

#include "engine/math/Vec2.h"
#include "models/components/VxModelComponent.h"

#include <cstdint>
#include <string>

class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeStringList;

// The generated base of the 2D motor: when triggered it applies a linear
// and an angular velocity, with multipliers, to an asset. It has no
// identity of its own.
class VxBaseModelComponentMotor : public VxModelComponent {
public:
    explicit VxBaseModelComponentMotor(const std::string& name);
    VxBaseModelComponentMotor(const VxBaseModelComponentMotor& source);

    engine::Vec2 linearVelocity() const;
    float angularVelocity() const;
    // The trigger: "kEventButton" or "kEventCollision".
    std::string event() const;
    engine::Vec2 linearMultiplier() const;
    float angularMultiplier() const;
    std::string affectedAsset() const;
    // The text of "Affected asset" as a signed decimal id; 0 when it does not
    // begin with a number.
    std::int32_t affectedAssetId() const;

protected:
    VxAttributePoint* m_linearVelocity = nullptr;
    VxAttributeFloat* m_angularVelocity = nullptr;
    VxAttributeStringList* m_event = nullptr;
    VxAttributePoint* m_linearMultiplier = nullptr;
    VxAttributeFloat* m_angularMultiplier = nullptr;
    VxAttributeStringList* m_affectedAsset = nullptr;
};
