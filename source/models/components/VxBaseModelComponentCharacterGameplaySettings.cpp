/*
 * Holds the tuning values of a character's movement as named attributes and hands them out as
 * plain values. The first constructor creates the attributes and then sets defaults on some of
 * them; the copy constructor creates none and instead finds the copied ones by name. The getters
 * read through the member pointers at the time of the call, so a later change to an attribute
 * shows up in the next read. Nothing here moves a character or checks a range.
 */
#include "models/components/VxBaseModelComponentCharacterGameplaySettings.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxMemberValue.h"

VxBaseModelComponentCharacterGameplaySettings::VxBaseModelComponentCharacterGameplaySettings(const std::string& name)
    : VxModelComponent(name)
{
    // Each attribute is created with this model as its owner argument, and the order of creation
    // is the order in which the attributes follow those of the base. The names are also lookup
    // keys: the copy constructor repeats them letter for letter, so a renamed attribute must be
    // changed in both places.
    m_maxSpeed = new VxAttributePoint("Max Speed", this);
    m_bounceForce = new VxAttributePoint("Bounce Force", this);
    m_jumpForce = new VxAttributePoint("Jump Force", this);
    m_jumpTimeout = new VxAttributeFloat("Jump Timeout", this);
    m_jumpCounter = new VxAttributeFloat("Jump Counter", this);
    m_groundThreshold = new VxAttributeFloat("Ground Threshold", this);
    m_jumpFromGround = new VxAttributeBool("Jump From Ground", this);
    m_leftLeanForce = new VxAttributeFloat("Left Lean Force", this);
    m_rightLeanForce = new VxAttributeFloat("Right Lean Force", this);
    m_platformFriction = new VxAttributeFloat("Platform Friction", this);
    m_rotationDrag = new VxAttributeFloat("Rotation Drag", this);
    m_airDrag = new VxAttributePoint("Air Drag", this);
    m_directMovement = new VxAttributeBool("Direct Movement", this);
    m_forcedMovement = new VxAttributeBool("Forced Movement", this);
    m_fixedRotation = new VxAttributeBool("Fixed Rotation", this);
    m_imageDirection = new VxAttributeBool("Image Direction", this);
    // The defaults, silently, once every attribute exists.
    m_maxSpeed->setValue(engine::Vec2(27.0f, 0.0f), true);
    // Only seven of the sixteen attributes get a value here. Jump Force, Jump Counter, both lean
    // forces, Platform Friction and the switches other than Forced Movement keep what their
    // attribute class starts with. Max Speed starts with a zero y part and Bounce Force with a
    // zero x part, so each acts on one axis until it is edited.
    m_bounceForce->setValue(engine::Vec2(0.0f, 50.0f), true);
    m_jumpTimeout->setValue(0.25f, true);
    m_groundThreshold->setValue(0.01f, true);
    m_rotationDrag->setValue(1.0f, true);
    m_airDrag->setValue(engine::Vec2(1.0f, 1.0f), true);
    // The first true is the value, the second asks for a silent change as in the lines above.
    m_forcedMovement->setValue(true, true);
}

// The base copy runs first, and the lookups rely on it: they search this model, not the source,
// for attributes that must already be there. Copying the source's pointers instead would leave the
// new model reading and changing the source's settings. A new attribute needs a line here as well
// as in the other constructor, or its pointer stays null in copies.
VxBaseModelComponentCharacterGameplaySettings::VxBaseModelComponentCharacterGameplaySettings(
    const VxBaseModelComponentCharacterGameplaySettings& source)
    : VxModelComponent(source), m_maxSpeed(boundAttribute<VxAttributePoint>(*this, "Max Speed")),
      m_bounceForce(boundAttribute<VxAttributePoint>(*this, "Bounce Force")),
      m_jumpForce(boundAttribute<VxAttributePoint>(*this, "Jump Force")),
      m_jumpTimeout(boundAttribute<VxAttributeFloat>(*this, "Jump Timeout")),
      m_jumpCounter(boundAttribute<VxAttributeFloat>(*this, "Jump Counter")),
      m_groundThreshold(boundAttribute<VxAttributeFloat>(*this, "Ground Threshold")),
      m_jumpFromGround(boundAttribute<VxAttributeBool>(*this, "Jump From Ground")),
      m_leftLeanForce(boundAttribute<VxAttributeFloat>(*this, "Left Lean Force")),
      m_rightLeanForce(boundAttribute<VxAttributeFloat>(*this, "Right Lean Force")),
      m_platformFriction(boundAttribute<VxAttributeFloat>(*this, "Platform Friction")),
      m_rotationDrag(boundAttribute<VxAttributeFloat>(*this, "Rotation Drag")),
      m_airDrag(boundAttribute<VxAttributePoint>(*this, "Air Drag")),
      m_directMovement(boundAttribute<VxAttributeBool>(*this, "Direct Movement")),
      m_forcedMovement(boundAttribute<VxAttributeBool>(*this, "Forced Movement")),
      m_fixedRotation(boundAttribute<VxAttributeBool>(*this, "Fixed Rotation")),
      m_imageDirection(boundAttribute<VxAttributeBool>(*this, "Image Direction"))
{
}

engine::Vec2 VxBaseModelComponentCharacterGameplaySettings::maxSpeed() const
{
    return valueOf(m_maxSpeed);
}

engine::Vec2 VxBaseModelComponentCharacterGameplaySettings::bounceForce() const
{
    return valueOf(m_bounceForce);
}

// No default is set for this one in the constructor, unlike the bounce force, so a new model's
// jump force is whatever a fresh point attribute holds.
engine::Vec2 VxBaseModelComponentCharacterGameplaySettings::jumpForce() const
{
    return valueOf(m_jumpForce);
}

float VxBaseModelComponentCharacterGameplaySettings::jumpTimeout() const
{
    return valueOf(m_jumpTimeout);
}

// Kept as a float although the name suggests a count; a caller that needs a whole number has to
// convert it.
float VxBaseModelComponentCharacterGameplaySettings::jumpCounter() const
{
    return valueOf(m_jumpCounter);
}

float VxBaseModelComponentCharacterGameplaySettings::groundThreshold() const
{
    return valueOf(m_groundThreshold);
}

bool VxBaseModelComponentCharacterGameplaySettings::jumpFromGround() const
{
    return valueOf(m_jumpFromGround);
}

// Left and right lean are separate attributes, so changing one does not mirror into the other.
float VxBaseModelComponentCharacterGameplaySettings::leftLeanForce() const
{
    return valueOf(m_leftLeanForce);
}

float VxBaseModelComponentCharacterGameplaySettings::rightLeanForce() const
{
    return valueOf(m_rightLeanForce);
}

float VxBaseModelComponentCharacterGameplaySettings::platformFriction() const
{
    return valueOf(m_platformFriction);
}

float VxBaseModelComponentCharacterGameplaySettings::rotationDrag() const
{
    return valueOf(m_rotationDrag);
}

// A vector, so the two axes can differ, while the rotation drag is a single number; both start at
// 1.
engine::Vec2 VxBaseModelComponentCharacterGameplaySettings::airDrag() const
{
    return valueOf(m_airDrag);
}

bool VxBaseModelComponentCharacterGameplaySettings::directMovement() const
{
    return valueOf(m_directMovement);
}

// The only switch here that the constructor turns on itself.
bool VxBaseModelComponentCharacterGameplaySettings::forcedMovement() const
{
    return valueOf(m_forcedMovement);
}

bool VxBaseModelComponentCharacterGameplaySettings::fixedRotation() const
{
    return valueOf(m_fixedRotation);
}

bool VxBaseModelComponentCharacterGameplaySettings::imageDirection() const
{
    return valueOf(m_imageDirection);
}
