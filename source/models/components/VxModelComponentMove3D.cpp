/*
 * Holds the settings and inputs of a force-driven 3D mover as attributes. The constructor from a
 * name creates them, sets the starting force and opens two inputs; the copy constructor binds to
 * the copied attributes by name. The getters only read values, so moving the body is left to the
 * component.
 */
#include "models/components/VxModelComponentMove3D.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMove3D, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMove3D()
{
    return adoptModel(new VxModelComponentMove3D("Move"));
}

VxModelComponentMove3D::VxModelComponentMove3D(const std::string& name)
    : VxModelComponent(name), m_force(new VxAttributeFloat("Force", this)),
      m_position(new VxAttributeVector3D("Position", this)), m_rotation(new VxAttributeVector3D("Rotation", this)),
      m_affectedDirection(new VxAttributeBool("Affected Direction", this))
{
    // A new mover starts with a force of 10; a copy gets no such reset here.
    m_force->setValue(10.0f, true);
    // Only position and rotation are made inputs; "Force" and "Affected Direction" are given no
    // port role here.
    m_position->setConnectionType(kConnectionInput, true);
    m_rotation->setConnectionType(kConnectionInput, true);
}

VxModelComponentMove3D::VxModelComponentMove3D(const VxModelComponentMove3D& source)
    : VxModelComponent(source), m_force(boundAttribute<VxAttributeFloat>(*this, "Force")),
      m_position(boundAttribute<VxAttributeVector3D>(*this, "Position")),
      m_rotation(boundAttribute<VxAttributeVector3D>(*this, "Rotation")),
      m_affectedDirection(boundAttribute<VxAttributeBool>(*this, "Affected Direction"))
{
}

float VxModelComponentMove3D::force() const
{
    return valueOf(m_force);
}

engine::Vec3 VxModelComponentMove3D::position() const
{
    return valueOf(m_position);
}

engine::Vec3 VxModelComponentMove3D::rotation() const
{
    return valueOf(m_rotation);
}

bool VxModelComponentMove3D::affectedDirection() const
{
    return valueOf(m_affectedDirection);
}
