/*
 * Holds the settings of a motor: velocities, their multipliers, a trigger and the asset affected.
 * New models create the attributes, copies find them by name, and the getters read them. The
 * velocity getters return the stored value without the multiplier, so whoever applies the motor
 * has to combine the two.
 */
#include "models/components/VxBaseModelComponentMotor.h"

#include "core/VxModelIdentity.h"
#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

VxBaseModelComponentMotor::VxBaseModelComponentMotor(const std::string& name) : VxModelComponent(name)
{
    m_linearVelocity = new VxAttributePoint("Linear Velocity", this);
    m_angularVelocity = new VxAttributeFloat("Angular Velocity", this);
    m_event = new VxAttributeStringList("Event", this);
    m_linearMultiplier = new VxAttributePoint("Linear Multiplier", this);
    m_angularMultiplier = new VxAttributeFloat("Angular Multiplier", this);
    m_affectedAsset = new VxAttributeStringList("Affected asset", this);
    // One is the neutral factor: a velocity of (3, 4) times (1, 1) stays (3, 4). The velocities
    // themselves get no default here.
    m_linearMultiplier->setValue(engine::Vec2(1.0f, 1.0f), true);
    m_angularMultiplier->setValue(1.0f, true);
}

// Binds to the copy's own attributes. The lower-case "asset" in the last name is part of the key
// and must match the first constructor.
VxBaseModelComponentMotor::VxBaseModelComponentMotor(const VxBaseModelComponentMotor& source)
    : VxModelComponent(source), m_linearVelocity(boundAttribute<VxAttributePoint>(*this, "Linear Velocity")),
      m_angularVelocity(boundAttribute<VxAttributeFloat>(*this, "Angular Velocity")),
      m_event(boundAttribute<VxAttributeStringList>(*this, "Event")),
      m_linearMultiplier(boundAttribute<VxAttributePoint>(*this, "Linear Multiplier")),
      m_angularMultiplier(boundAttribute<VxAttributeFloat>(*this, "Angular Multiplier")),
      m_affectedAsset(boundAttribute<VxAttributeStringList>(*this, "Affected asset"))
{
}

engine::Vec2 VxBaseModelComponentMotor::linearVelocity() const
{
    return valueOf(m_linearVelocity);
}

float VxBaseModelComponentMotor::angularVelocity() const
{
    return valueOf(m_angularVelocity);
}

std::string VxBaseModelComponentMotor::event() const
{
    return valueOf(m_event);
}

engine::Vec2 VxBaseModelComponentMotor::linearMultiplier() const
{
    return valueOf(m_linearMultiplier);
}

float VxBaseModelComponentMotor::angularMultiplier() const
{
    return valueOf(m_angularMultiplier);
}

std::string VxBaseModelComponentMotor::affectedAsset() const
{
    return valueOf(m_affectedAsset);
}

// Parsed again on each call, so it follows edits to the text. "42" gives 42 and "abc" gives 0,
// which means a result of 0 may also stand for text without a number.
std::int32_t VxBaseModelComponentMotor::affectedAssetId() const
{
    return signedNumberFromText(affectedAsset());
}
