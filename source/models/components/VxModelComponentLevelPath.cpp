/*
 * Carries a position and rotation into the component and another pair out of it. The four vectors
 * are attributes, two wired as inputs and two as outputs. The getters read each one separately; no
 * method here derives the output pair from the input pair. Copies bind to their own attributes by
 * name.
 */
#include "models/components/VxModelComponentLevelPath.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentLevelPath, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentLevelPath()
{
    return adoptModel(new VxModelComponentLevelPath("Move Path"));
}

VxModelComponentLevelPath::VxModelComponentLevelPath(const std::string& name)
    : VxModelComponent(name), m_position(new VxAttributeVector3D("Position", this)),
      m_rotation(new VxAttributeVector3D("Rotation", this)),
      m_positionOut(new VxAttributeVector3D("Position Out", this)),
      m_rotationOut(new VxAttributeVector3D("Rotation Out", this))
{
    // The connection types are set after creation, once the initializer list has made all four
    // attributes.
    m_position->setConnectionType(kConnectionInput, true);
    m_rotation->setConnectionType(kConnectionInput, true);
    m_positionOut->setConnectionType(kConnectionOutput, true);
    m_rotationOut->setConnectionType(kConnectionOutput, true);
}

// The inputs and outputs share one class, so only the name tells them apart; mixing up "Position"
// and "Position Out" would still compile.
VxModelComponentLevelPath::VxModelComponentLevelPath(const VxModelComponentLevelPath& source)
    : VxModelComponent(source), m_position(boundAttribute<VxAttributeVector3D>(*this, "Position")),
      m_rotation(boundAttribute<VxAttributeVector3D>(*this, "Rotation")),
      m_positionOut(boundAttribute<VxAttributeVector3D>(*this, "Position Out")),
      m_rotationOut(boundAttribute<VxAttributeVector3D>(*this, "Rotation Out"))
{
}

engine::Vec3 VxModelComponentLevelPath::position() const
{
    return valueOf(m_position);
}

engine::Vec3 VxModelComponentLevelPath::rotation() const
{
    return valueOf(m_rotation);
}

engine::Vec3 VxModelComponentLevelPath::positionOut() const
{
    return valueOf(m_positionOut);
}

engine::Vec3 VxModelComponentLevelPath::rotationOut() const
{
    return valueOf(m_rotationOut);
}
