/*
 * Stores the changes a logic object makes to other objects and tells which of them are in force.
 * Each modifier carries a value and a separate empty state: the plain getters return the value,
 * and the has... methods read the state through hasAxis or hasValue. A new object starts with the
 * modifiers empty, so it changes nothing until one is filled in. A copy binds to its own
 * attributes by name and builds its own collision square.
 */
#include "models/objects/VxBaseModelObjectLogic.h"

#include "core/VxModelIdentity.h"
#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/resources/VxModelPolygon.h"

namespace {

// Equal to the side returned by contentSize, but written separately there, so a new size has to be
// entered in both places.
constexpr float kShapeSide = 60.0f;

// Axis 0 is x and axis 1 is y. A missing attribute counts as no modifier, and an axis marked empty
// is left out only while emptiness is allowed. With x empty and y set to 5, axis 0 gives false and
// axis 1 gives true.
bool hasAxis(const VxAttributePoint* modifier, int axis)
{
    return modifier && !(modifier->emptyAllowed() && modifier->isAxisEmpty(axis));
}

// Emptiness is a state apart from the number: a rotation modifier of 0 that is not empty still
// counts as present, which matters when the operation replaces or multiplies.
bool hasValue(const VxAttributeFloat* modifier)
{
    return modifier && !modifier->isEmpty();
}

} // namespace

VxBaseModelObjectLogic::VxBaseModelObjectLogic(const std::string& name)
    : VxModelObjectAsset(name), m_shape(createSquarePolygon(kShapeSide)),
      m_positionModifier(new VxAttributePoint("Position Modifier", this)),
      m_rotationModifier(new VxAttributeFloat("Rotation Modifier", this)),
      m_scaleModifier(new VxAttributePoint("Scale Modifier", this)),
      m_linearVelocityModifier(new VxAttributePoint("Linear Velocity Modifier", this)),
      m_angularVelocityModifier(new VxAttributeFloat("Angular Velocity Modifier", this)),
      m_affectedAsset(new VxAttributeStringList("Affected asset", this)),
      m_affectOperation(new VxAttributeStringList("Affect operation", this))
{
    // Both calls are needed: an axis marked empty without the permission would still be reported
    // as present by hasAxis.
    for (VxAttributePoint* modifier : {m_positionModifier, m_scaleModifier, m_linearVelocityModifier}) {
        modifier->setEmptyAllowed(true, true);
        modifier->setEmpty(true, true);
    }
    for (VxAttributeFloat* modifier : {m_rotationModifier, m_angularVelocityModifier}) {
        modifier->setEmptyAllowed(true);
        modifier->setEmpty(true);
    }
}

// The body sets no empty states, so copying does not reset the modifiers the way creating a new
// object does.
VxBaseModelObjectLogic::VxBaseModelObjectLogic(const VxBaseModelObjectLogic& source)
    : VxModelObjectAsset(source), m_shape(createSquarePolygon(kShapeSide)),
      m_positionModifier(boundAttribute<VxAttributePoint>(*this, "Position Modifier")),
      m_rotationModifier(boundAttribute<VxAttributeFloat>(*this, "Rotation Modifier")),
      m_scaleModifier(boundAttribute<VxAttributePoint>(*this, "Scale Modifier")),
      m_linearVelocityModifier(boundAttribute<VxAttributePoint>(*this, "Linear Velocity Modifier")),
      m_angularVelocityModifier(boundAttribute<VxAttributeFloat>(*this, "Angular Velocity Modifier")),
      m_affectedAsset(boundAttribute<VxAttributeStringList>(*this, "Affected asset")),
      m_affectOperation(boundAttribute<VxAttributeStringList>(*this, "Affect operation"))
{
}

std::shared_ptr<VxModel> VxBaseModelObjectLogic::collisionShape() const
{
    return m_shape;
}

engine::Size VxBaseModelObjectLogic::contentSize(float) const
{
    return engine::Size(60, 60);
}

// The vector alone does not show which axes are empty, so read it together with
// hasPositionXModifier and hasPositionYModifier. The same holds for the other modifier getters and
// their own tests.
engine::Vec2 VxBaseModelObjectLogic::positionModifier() const
{
    return valueOf(m_positionModifier);
}

float VxBaseModelObjectLogic::rotationModifier() const
{
    return valueOf(m_rotationModifier);
}

engine::Vec2 VxBaseModelObjectLogic::scaleModifier() const
{
    return valueOf(m_scaleModifier);
}

engine::Vec2 VxBaseModelObjectLogic::linearVelocityModifier() const
{
    return valueOf(m_linearVelocityModifier);
}

float VxBaseModelObjectLogic::angularVelocityModifier() const
{
    return valueOf(m_angularVelocityModifier);
}

std::string VxBaseModelObjectLogic::affectedAsset() const
{
    return valueOf(m_affectedAsset);
}

std::string VxBaseModelObjectLogic::affectOperation() const
{
    return valueOf(m_affectOperation);
}

std::uint32_t VxBaseModelObjectLogic::affectedAssetId() const
{
    // The attribute holds text, so "42" gives the id 42.
    return unsignedNumberFromText(affectedAsset());
}

bool VxBaseModelObjectLogic::hasPositionXModifier() const
{
    return hasAxis(m_positionModifier, 0);
}

bool VxBaseModelObjectLogic::hasPositionYModifier() const
{
    return hasAxis(m_positionModifier, 1);
}

bool VxBaseModelObjectLogic::hasRotationModifier() const
{
    return hasValue(m_rotationModifier);
}

bool VxBaseModelObjectLogic::hasScaleXModifier() const
{
    return hasAxis(m_scaleModifier, 0);
}

bool VxBaseModelObjectLogic::hasScaleYModifier() const
{
    return hasAxis(m_scaleModifier, 1);
}

bool VxBaseModelObjectLogic::hasLinearVelocityModifier() const
{
    // One filled axis is enough. With x empty and y set this is true, so a caller must still test
    // each axis before applying it.
    return hasAxis(m_linearVelocityModifier, 0) || hasAxis(m_linearVelocityModifier, 1);
}

bool VxBaseModelObjectLogic::hasLinearVelocityXModifier() const
{
    return hasAxis(m_linearVelocityModifier, 0);
}

bool VxBaseModelObjectLogic::hasLinearVelocityYModifier() const
{
    return hasAxis(m_linearVelocityModifier, 1);
}

bool VxBaseModelObjectLogic::hasAngularVelocityModifier() const
{
    return hasValue(m_angularVelocityModifier);
}
