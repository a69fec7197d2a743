/*
 * Holds the settings of a character's jump as named attributes, among them references to a
 * polygon, animations and sounds. A new model creates the attributes, makes a polygon for its
 * collision shape and then sets the numeric defaults; a copy finds its attributes by name. Loading
 * the connections may point the shape at another polygon, so both loading methods note the old
 * one, let the base do the work and then release what was replaced. The getters only read the
 * current attribute values.
 */
#include "models/components/VxBaseModelComponentIsoJump.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/components/VxOwnPolygon.h"

VxBaseModelComponentIsoJump::VxBaseModelComponentIsoJump(const std::string& name) : VxModelComponent(name)
{
    m_jumpVelocity = new VxAttributePoint("Jump Velocity", this);
    m_jumpGravity = new VxAttributePoint("Jump Gravity", this);
    m_jumpSpeed = new VxAttributeFloat("Jump Speed", this);
    m_jumpDuration = new VxAttributeFloat("Jump Duration", this);
    m_jumpTimeout = new VxAttributeFloat("Jump Timeout", this);
    m_jumpCount = new VxAttributeFloat("Jump Count", this);
    m_continuousJump = new VxAttributeBool("Continuous Jump", this);
    m_activateOnRelease = new VxAttributeBool("Activate On Release", this);
    m_event = new VxAttributeStringList("Event", this);
    // The spelling of this name is part of the key: the copy constructor looks up the same
    // letters, so correcting it in one place alone would leave the copy without the attribute.
    m_syncronizeAnimation = new VxAttributeBool("Syncronize Animation", this);
    m_collisionShape = new VxAttributeShape("Collision Shape", this);
    m_animation = new VxAttributeAnimation("Animation", this);
    m_ground = new VxAttributeAnimation("Ground", this);
    m_jumpSound = new VxAttributeSound("Jump Sound", this);
    m_doubleJumpSound = new VxAttributeSound("Double Jump Sound", this);
    referToNewPolygon(*m_collisionShape);
    // The defaults, silently.
    m_jumpVelocity->setValue(engine::Vec2(0.0f, 50.0f), true);
    // Velocity and gravity both start with a zero x part and a positive y part, 50 against 100;
    // the signs are not opposed here, so code that combines them has to apply the direction
    // itself.
    m_jumpGravity->setValue(engine::Vec2(0.0f, 100.0f), true);
    m_jumpSpeed->setValue(1.0f, true);
    m_jumpDuration->setValue(0.75f, true);
    m_jumpTimeout->setValue(0.25f, true);
    // The count is stored as a float, and 1 is the starting value. The switches, the event, the
    // animations and the sounds get no default in this constructor.
    m_jumpCount->setValue(1.0f, true);
}

// Unlike the first constructor, this one makes no polygon and sets no defaults: values and
// references are those the base copy gave the attributes. Each lookup must use the name and type
// the attribute was created with.
VxBaseModelComponentIsoJump::VxBaseModelComponentIsoJump(const VxBaseModelComponentIsoJump& source)
    : VxModelComponent(source), m_jumpVelocity(boundAttribute<VxAttributePoint>(*this, "Jump Velocity")),
      m_jumpGravity(boundAttribute<VxAttributePoint>(*this, "Jump Gravity")),
      m_jumpSpeed(boundAttribute<VxAttributeFloat>(*this, "Jump Speed")),
      m_jumpDuration(boundAttribute<VxAttributeFloat>(*this, "Jump Duration")),
      m_jumpTimeout(boundAttribute<VxAttributeFloat>(*this, "Jump Timeout")),
      m_jumpCount(boundAttribute<VxAttributeFloat>(*this, "Jump Count")),
      m_continuousJump(boundAttribute<VxAttributeBool>(*this, "Continuous Jump")),
      m_activateOnRelease(boundAttribute<VxAttributeBool>(*this, "Activate On Release")),
      m_event(boundAttribute<VxAttributeStringList>(*this, "Event")),
      m_syncronizeAnimation(boundAttribute<VxAttributeBool>(*this, "Syncronize Animation")),
      m_collisionShape(boundAttribute<VxAttributeShape>(*this, "Collision Shape")),
      m_animation(boundAttribute<VxAttributeAnimation>(*this, "Animation")),
      m_ground(boundAttribute<VxAttributeAnimation>(*this, "Ground")),
      m_jumpSound(boundAttribute<VxAttributeSound>(*this, "Jump Sound")),
      m_doubleJumpSound(boundAttribute<VxAttributeSound>(*this, "Double Jump Sound"))
{
}

void VxBaseModelComponentIsoJump::unpackConnections(const VxPackContext& context)
{
    // Read before the base call, because afterwards the attribute may already refer to the new
    // polygon. The shared pointer also keeps the old one alive until the comparison below is done.
    const std::shared_ptr<VxModelPolygon> before = collisionShape();
    VxModelComponent::unpackConnections(context);
    // The attribute is passed together with the old polygon so that the reference before and after
    // can be compared. If the pass left the shape as it was, the polygon is still in use and has
    // to stay.
    releaseReplacedPolygon(m_collisionShape, before);
}

// The same three steps as for a packed record. Both ways of loading need them, or a replaced
// polygon would stay in the model store after one of the two.
void VxBaseModelComponentIsoJump::initConnectionsWithDictionary(const engine::__Dictionary* dictionary)
{
    const std::shared_ptr<VxModelPolygon> before = collisionShape();
    VxModelComponent::initConnectionsWithDictionary(dictionary);
    releaseReplacedPolygon(m_collisionShape, before);
}

engine::Vec2 VxBaseModelComponentIsoJump::jumpVelocity() const
{
    return valueOf(m_jumpVelocity);
}

engine::Vec2 VxBaseModelComponentIsoJump::jumpGravity() const
{
    return valueOf(m_jumpGravity);
}

float VxBaseModelComponentIsoJump::jumpSpeed() const
{
    return valueOf(m_jumpSpeed);
}

float VxBaseModelComponentIsoJump::jumpDuration() const
{
    return valueOf(m_jumpDuration);
}

float VxBaseModelComponentIsoJump::jumpTimeout() const
{
    return valueOf(m_jumpTimeout);
}

float VxBaseModelComponentIsoJump::jumpCount() const
{
    return valueOf(m_jumpCount);
}

bool VxBaseModelComponentIsoJump::continuousJump() const
{
    return valueOf(m_continuousJump);
}

bool VxBaseModelComponentIsoJump::activateOnRelease() const
{
    return valueOf(m_activateOnRelease);
}

// Returns the whole text, unsplit; a caller that wants the trigger kind has to cut it at the dash.
std::string VxBaseModelComponentIsoJump::event() const
{
    return valueOf(m_event);
}

bool VxBaseModelComponentIsoJump::syncronizeAnimation() const
{
    return valueOf(m_syncronizeAnimation);
}

// Also used by the two loading methods to remember the polygon before the base changes the
// reference.
std::shared_ptr<VxModelPolygon> VxBaseModelComponentIsoJump::collisionShape() const
{
    return valueOf(m_collisionShape);
}

std::shared_ptr<VxModelAnimation> VxBaseModelComponentIsoJump::animation() const
{
    return valueOf(m_animation);
}

// Despite the short name this is an animation, held apart from the one above, and the two can
// refer to different models.
std::shared_ptr<VxModelAnimation> VxBaseModelComponentIsoJump::ground() const
{
    return valueOf(m_ground);
}

std::shared_ptr<VxModelSound> VxBaseModelComponentIsoJump::jumpSound() const
{
    return valueOf(m_jumpSound);
}

// A reference separate from the ordinary jump sound; this getter does not fall back to that one.
std::shared_ptr<VxModelSound> VxBaseModelComponentIsoJump::doubleJumpSound() const
{
    return valueOf(m_doubleJumpSound);
}
