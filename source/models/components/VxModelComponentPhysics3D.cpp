/*
 * Describes a 3D rigid body on top of the shape settings of its base class. The constructor from a
 * name creates the body's attributes with their starting values, and the copy constructor finds
 * them by name in the copied model. The getters read them one by one, while objectType() turns the
 * type text into a number on which hasPhysics() rests.
 */
#include "models/components/VxModelComponentPhysics3D.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentPhysics3D, VxModelComponentShape)

std::shared_ptr<VxModel> createVxModelComponentPhysics3D()
{
    return adoptModel(new VxModelComponentPhysics3D("Physics"));
}

VxModelComponentPhysics3D::VxModelComponentPhysics3D(const std::string& name)
    : VxModelComponentShape(name), m_objectTypeName(new VxAttributeStringList("Object Type", this)),
      m_created(new VxAttributeBool("Created", this)),
      m_affectedAsset(new VxAttributeStringList("Affected Asset", this)),
      m_friction(new VxAttributeFloat("Friction", this)), m_restitution(new VxAttributeFloat("Restitution", this)),
      m_mass(new VxAttributeFloat("Mass", this)), m_positionFactor(new VxAttributeVector3D("Position Factor", this)),
      m_rotationFactor(new VxAttributeVector3D("Rotation Factor", this)),
      m_alwaysActive(new VxAttributeBool("Always Active", this)), m_collide(new VxAttributeBool("Collide", this))
{
    // Of the attributes created here, only the two string choices, "Object Type" and "Affected
    // Asset", are marked overridable.
    m_objectTypeName->setOverridable(true);
    // "Created" and "Collide" are the two outputs; the other attributes are given no port role
    // here.
    m_created->setConnectionType(kConnectionOutput, true);
    m_affectedAsset->setOverridable(true);
    m_friction->setValue(0.5f, true);
    m_restitution->setValue(0.1f, true);
    m_mass->setValue(1.0f, true);
    // The lower bound is zero itself, so a mass of 0 stays within the range, while a new body
    // starts at 1.
    m_mass->setMinimum(0.0f);
    // A factor of 1 on each axis leaves movement and rotation unscaled from the start.
    m_positionFactor->setValue(engine::Vec3(1.0f, 1.0f, 1.0f), true);
    m_rotationFactor->setValue(engine::Vec3(1.0f, 1.0f, 1.0f), true);
    m_collide->setConnectionType(kConnectionOutput, true);
}

// Each name must equal the one in the constructor above, and each template argument the class
// created there. A new attribute needs an entry in both constructors, or the copy's member stays
// null.
VxModelComponentPhysics3D::VxModelComponentPhysics3D(const VxModelComponentPhysics3D& source)
    : VxModelComponentShape(source), m_objectTypeName(boundAttribute<VxAttributeStringList>(*this, "Object Type")),
      m_created(boundAttribute<VxAttributeBool>(*this, "Created")),
      m_affectedAsset(boundAttribute<VxAttributeStringList>(*this, "Affected Asset")),
      m_friction(boundAttribute<VxAttributeFloat>(*this, "Friction")),
      m_restitution(boundAttribute<VxAttributeFloat>(*this, "Restitution")),
      m_mass(boundAttribute<VxAttributeFloat>(*this, "Mass")),
      m_positionFactor(boundAttribute<VxAttributeVector3D>(*this, "Position Factor")),
      m_rotationFactor(boundAttribute<VxAttributeVector3D>(*this, "Rotation Factor")),
      m_alwaysActive(boundAttribute<VxAttributeBool>(*this, "Always Active")),
      m_collide(boundAttribute<VxAttributeBool>(*this, "Collide"))
{
}

std::string VxModelComponentPhysics3D::objectTypeName() const
{
    return valueOf(m_objectTypeName);
}

bool VxModelComponentPhysics3D::created() const
{
    return valueOf(m_created);
}

std::string VxModelComponentPhysics3D::affectedAsset() const
{
    return valueOf(m_affectedAsset);
}

float VxModelComponentPhysics3D::friction() const
{
    return valueOf(m_friction);
}

float VxModelComponentPhysics3D::restitution() const
{
    return valueOf(m_restitution);
}

float VxModelComponentPhysics3D::mass() const
{
    return valueOf(m_mass);
}

engine::Vec3 VxModelComponentPhysics3D::positionFactor() const
{
    return valueOf(m_positionFactor);
}

engine::Vec3 VxModelComponentPhysics3D::rotationFactor() const
{
    return valueOf(m_rotationFactor);
}

bool VxModelComponentPhysics3D::alwaysActive() const
{
    return valueOf(m_alwaysActive);
}

bool VxModelComponentPhysics3D::collide() const
{
    return valueOf(m_collide);
}

int VxModelComponentPhysics3D::objectType() const
{
    // The text is read once, so all comparisons below see the same value.
    const std::string type = objectTypeName();
    if (type == "kNone") {
        return 0;
    }
    if (type == "kStatic") {
        return 1;
    }
    // The numbers do not follow the order of the tests: kinematic is 3 and dynamic is 2.
    if (type == "kKinematic") {
        return 3;
    }
    if (type == "kDynamic") {
        return 2;
    }
    // Unknown text counts as no body, so "kstatic" ends here because of its lower-case s.
    return 0;
}

bool VxModelComponentPhysics3D::hasPhysics() const
{
    // Only the type text decides: "kStatic" gives 1 and so true, whatever the mass is.
    return objectType() != 0;
}
