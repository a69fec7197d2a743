/*
 * Holds the settings of a move that can change an asset's velocity, with its trigger, shape,
 * animation and sound. A new model creates the attributes, gives the shape a polygon and marks the
 * velocities as empty; a copy finds its attributes by name. Because a velocity can be absent, its
 * getter is paired with methods that tell whether it was given. The two loading methods wrap the
 * base's connection pass to release a polygon that the pass replaced.
 */
#include "models/components/VxBaseModelComponentMove.h"

#include "core/VxModelIdentity.h"
#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/components/VxOwnPolygon.h"

VxBaseModelComponentMove::VxBaseModelComponentMove(const std::string& name) : VxModelComponent(name)
{
    m_collisionShape = new VxAttributeShape("Collision Shape", this);
    m_animation = new VxAttributeAnimation("Animation", this);
    m_sound = new VxAttributeSound("Sound", this);
    m_activateOnRelease = new VxAttributeBool("Activate On Release", this);
    m_forcedSwitchButton = new VxAttributeBool("Forced Switch Button", this);
    m_linearVelocity = new VxAttributePoint("Linear Velocity", this);
    m_angularVelocity = new VxAttributeFloat("Angular Velocity", this);
    m_mathematicalOperation = new VxAttributeStringList("Mathematical Operation", this);
    m_event = new VxAttributeStringList("Event", this);
    m_affectedAsset = new VxAttributeStringList("Affected asset", this);
    m_timeout = new VxAttributeFloat("Timeout", this);
    // Done only for new models; the copy constructor makes no polygon and takes the reference the
    // base copied.
    referToNewPolygon(*m_collisionShape);
    // No velocity is given until the data gives one.
    m_linearVelocity->setEmptyAllowed(true, true);
    // Empty is not the same as zero: a given velocity of 0 is a real value, while an empty one
    // means the data said nothing. Emptiness is allowed first because the linear checks below
    // ignore the empty marks unless it is.
    m_linearVelocity->setEmpty(true, true);
    m_angularVelocity->setEmptyAllowed(true);
    m_angularVelocity->setEmpty(true);
}

// The empty marks are not set again here, so whether a copy has a velocity depends on what the
// attribute copies carried over.
VxBaseModelComponentMove::VxBaseModelComponentMove(const VxBaseModelComponentMove& source)
    : VxModelComponent(source), m_collisionShape(boundAttribute<VxAttributeShape>(*this, "Collision Shape")),
      m_animation(boundAttribute<VxAttributeAnimation>(*this, "Animation")),
      m_sound(boundAttribute<VxAttributeSound>(*this, "Sound")),
      m_activateOnRelease(boundAttribute<VxAttributeBool>(*this, "Activate On Release")),
      m_forcedSwitchButton(boundAttribute<VxAttributeBool>(*this, "Forced Switch Button")),
      m_linearVelocity(boundAttribute<VxAttributePoint>(*this, "Linear Velocity")),
      m_angularVelocity(boundAttribute<VxAttributeFloat>(*this, "Angular Velocity")),
      m_mathematicalOperation(boundAttribute<VxAttributeStringList>(*this, "Mathematical Operation")),
      m_event(boundAttribute<VxAttributeStringList>(*this, "Event")),
      m_affectedAsset(boundAttribute<VxAttributeStringList>(*this, "Affected asset")),
      m_timeout(boundAttribute<VxAttributeFloat>(*this, "Timeout"))
{
}

void VxBaseModelComponentMove::unpackConnections(const VxPackContext& context)
{
    // Must come before the base call, which may overwrite the reference; the local pointer also
    // holds the old polygon until it has been dealt with.
    const std::shared_ptr<VxModelPolygon> before = collisionShape();
    VxModelComponent::unpackConnections(context);
    releaseReplacedPolygon(m_collisionShape, before);
}

// The dictionary form of the same pass, with the same order: remember, load, release.
void VxBaseModelComponentMove::initConnectionsWithDictionary(const engine::__Dictionary* dictionary)
{
    const std::shared_ptr<VxModelPolygon> before = collisionShape();
    VxModelComponent::initConnectionsWithDictionary(dictionary);
    releaseReplacedPolygon(m_collisionShape, before);
}

std::shared_ptr<VxModelPolygon> VxBaseModelComponentMove::collisionShape() const
{
    return valueOf(m_collisionShape);
}

std::shared_ptr<VxModelAnimation> VxBaseModelComponentMove::animation() const
{
    return valueOf(m_animation);
}

std::shared_ptr<VxModelSound> VxBaseModelComponentMove::sound() const
{
    return valueOf(m_sound);
}

bool VxBaseModelComponentMove::activateOnRelease() const
{
    return valueOf(m_activateOnRelease);
}

bool VxBaseModelComponentMove::forcedSwitchButton() const
{
    return valueOf(m_forcedSwitchButton);
}

// The vector alone does not tell whether an axis was given, so ask the two axis checks below
// before using a part of it.
engine::Vec2 VxBaseModelComponentMove::linearVelocity() const
{
    return valueOf(m_linearVelocity);
}

float VxBaseModelComponentMove::angularVelocity() const
{
    return valueOf(m_angularVelocity);
}

// False when the attribute is missing, or when emptiness is allowed and x is marked empty. If
// emptiness is not allowed, the mark is ignored and x counts as given.
bool VxBaseModelComponentMove::hasLinearVelocityX() const
{
    return m_linearVelocity && !(m_linearVelocity->emptyAllowed() && m_linearVelocity->isXEmpty());
}

// Judged apart from x, so data may set one axis and leave the other alone: with x empty and y
// given, the check above is false and this one true.
bool VxBaseModelComponentMove::hasLinearVelocityY() const
{
    return m_linearVelocity && !(m_linearVelocity->emptyAllowed() && m_linearVelocity->isYEmpty());
}

// Looks only at the empty mark and does not ask whether emptiness is allowed, unlike the linear
// checks.
bool VxBaseModelComponentMove::hasAngularVelocity() const
{
    return m_angularVelocity && !m_angularVelocity->isEmpty();
}

std::string VxBaseModelComponentMove::mathematicalOperation() const
{
    return valueOf(m_mathematicalOperation);
}

std::string VxBaseModelComponentMove::event() const
{
    return valueOf(m_event);
}

std::string VxBaseModelComponentMove::affectedAsset() const
{
    return valueOf(m_affectedAsset);
}

// The text is the stored form and the number is derived on each call. "-7" gives -7, and text that
// does not start with a number gives 0, so compare the text itself where that difference matters.
std::int32_t VxBaseModelComponentMove::affectedAssetId() const
{
    return signedNumberFromText(affectedAsset());
}

// The constructor sets no default for this one, so a new model has the float attribute's own
// starting value.
float VxBaseModelComponentMove::timeout() const
{
    return valueOf(m_timeout);
}
