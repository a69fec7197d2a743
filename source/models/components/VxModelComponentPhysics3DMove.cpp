/*
 * Holds what is needed to drive a rigid body by velocities for a time: a switch, two velocity
 * vectors, a direction flag and a duration. The constructor from a name creates these attributes
 * and opens three of them as inputs; the copy constructor finds them by name in the copied model.
 * The getters read the current values and keep no time themselves.
 */
#include "models/components/VxModelComponentPhysics3DMove.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentPhysics3DMove, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentPhysics3DMove()
{
    return adoptModel(new VxModelComponentPhysics3DMove("Move"));
}

VxModelComponentPhysics3DMove::VxModelComponentPhysics3DMove(const std::string& name)
    : VxModelComponent(name), m_enabled(new VxAttributeBool("Enabled", this)),
      m_affectedDirection(new VxAttributeBool("Affected Direction", this)),
      m_linearVelocity(new VxAttributeVector3D("Linear Velocity", this)),
      m_angularVelocity(new VxAttributeVector3D("Angular Velocity", this)),
      m_duration(new VxAttributeFloat("Duration", this))
{
    // The switch and both velocities can be fed by connections. "Affected Direction" and
    // "Duration" are given no port role, and no starting value is set here for any of the five.
    m_enabled->setConnectionType(kConnectionInput, true);
    m_linearVelocity->setConnectionType(kConnectionInput, true);
    m_angularVelocity->setConnectionType(kConnectionInput, true);
}

// The base copy must come first, because the lookups search this model for the attributes.
VxModelComponentPhysics3DMove::VxModelComponentPhysics3DMove(const VxModelComponentPhysics3DMove& source)
    : VxModelComponent(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_affectedDirection(boundAttribute<VxAttributeBool>(*this, "Affected Direction")),
      m_linearVelocity(boundAttribute<VxAttributeVector3D>(*this, "Linear Velocity")),
      m_angularVelocity(boundAttribute<VxAttributeVector3D>(*this, "Angular Velocity")),
      m_duration(boundAttribute<VxAttributeFloat>(*this, "Duration"))
{
}

bool VxModelComponentPhysics3DMove::enabled() const
{
    return valueOf(m_enabled);
}

bool VxModelComponentPhysics3DMove::affectedDirection() const
{
    return valueOf(m_affectedDirection);
}

engine::Vec3 VxModelComponentPhysics3DMove::linearVelocity() const
{
    return valueOf(m_linearVelocity);
}

engine::Vec3 VxModelComponentPhysics3DMove::angularVelocity() const
{
    return valueOf(m_angularVelocity);
}

float VxModelComponentPhysics3DMove::duration() const
{
    return valueOf(m_duration);
}
