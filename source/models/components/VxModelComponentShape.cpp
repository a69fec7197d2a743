/*
 * Builds a component model out of six attributes and reads their values back. The name constructor
 * creates the attributes with this model as their parent, while the copy constructor lets the base
 * copy the model and then finds each attribute again by its text name. Both paths fill the same
 * plain pointers, which the getters hand to valueOf.
 */
#include "models/components/VxModelComponentShape.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/resources/VxModelMesh.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentShape, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentShape()
{
    return adoptModel(new VxModelComponentShape("Shape"));
}

// Members are initialised in the order the header declares them, so that is also the order in
// which the attributes are created.
VxModelComponentShape::VxModelComponentShape(const std::string& name)
    : VxModelComponent(name), m_collisionShape(new VxAttributeStringList("Collision Shape", this)),
      m_collisionMesh(new VxAttributeMesh("Collision Mesh", this)),
      m_position(new VxAttributeVector3D("Position", this)), m_rotation(new VxAttributeVector3D("Rotation", this)),
      m_scale(new VxAttributeVector3D("Scale", this)),
      m_shapeAlwaysVisible(new VxAttributeBool("Shape Always Visible", this))
{
    // One on each axis keeps the size unchanged; a zero would flatten the shape.
    m_scale->setValue(engine::Vec3(1.0f, 1.0f, 1.0f), true);
}

// Each name is a lookup key and must match the one in the constructor above. Creating attributes
// here instead would put a second set beside the copied ones.
VxModelComponentShape::VxModelComponentShape(const VxModelComponentShape& source)
    : VxModelComponent(source), m_collisionShape(boundAttribute<VxAttributeStringList>(*this, "Collision Shape")),
      m_collisionMesh(boundAttribute<VxAttributeMesh>(*this, "Collision Mesh")),
      m_position(boundAttribute<VxAttributeVector3D>(*this, "Position")),
      m_rotation(boundAttribute<VxAttributeVector3D>(*this, "Rotation")),
      m_scale(boundAttribute<VxAttributeVector3D>(*this, "Scale")),
      m_shapeAlwaysVisible(boundAttribute<VxAttributeBool>(*this, "Shape Always Visible"))
{
}

std::string VxModelComponentShape::collisionShape() const
{
    return valueOf(m_collisionShape);
}

std::shared_ptr<VxModelMesh> VxModelComponentShape::collisionMesh() const
{
    return valueOf(m_collisionMesh);
}

engine::Vec3 VxModelComponentShape::position() const
{
    return valueOf(m_position);
}

engine::Vec3 VxModelComponentShape::rotation() const
{
    return valueOf(m_rotation);
}

engine::Vec3 VxModelComponentShape::scale() const
{
    return valueOf(m_scale);
}

bool VxModelComponentShape::shapeAlwaysVisible() const
{
    return valueOf(m_shapeAlwaysVisible);
}
