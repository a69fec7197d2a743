/*
 * Describes a scene placed inside another through a reference, a transform and two input ports.
 * The name constructor creates the attributes and then sets roles and scale; the copy constructor
 * finds the copied attributes by name. The getters read stored values, while enabledAtStart leaves
 * its answer to a helper.
 */
#include "models/components/VxModelComponentSubScene.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSubScene.h"
#include "models/resources/VxModelSubScene.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentSubScene, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentSubScene()
{
    return adoptModel(new VxModelComponentSubScene("Sub Scene"));
}

VxModelComponentSubScene::VxModelComponentSubScene(const std::string& name)
    : VxModelComponent(name), m_scene(new VxAttributeSubScene("Scene", this)),
      m_enabled(new VxAttributeBool("Enabled", this)), m_animation(new VxAttribute("Animation", this)),
      m_position(new VxAttributeVector3D("Position", this)), m_rotation(new VxAttributeVector3D("Rotation", this)),
      m_scale(new VxAttributeVector3D("Scale", this))
{
    // The attributes are created without a role, so the two that accept connections are made
    // inputs afterwards.
    m_enabled->setConnectionType(kConnectionInput, true);
    m_animation->setConnectionType(kConnectionInput, true);
    // A scale of one leaves the placed scene at its own size.
    m_scale->setValue(engine::Vec3(1.0f, 1.0f, 1.0f), true);
}

// Roles and scale are not set again here, since this constructor works on copied attributes and
// not on new ones.
VxModelComponentSubScene::VxModelComponentSubScene(const VxModelComponentSubScene& source)
    : VxModelComponent(source), m_scene(boundAttribute<VxAttributeSubScene>(*this, "Scene")),
      m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_animation(boundAttribute<VxAttribute>(*this, "Animation")),
      m_position(boundAttribute<VxAttributeVector3D>(*this, "Position")),
      m_rotation(boundAttribute<VxAttributeVector3D>(*this, "Rotation")),
      m_scale(boundAttribute<VxAttributeVector3D>(*this, "Scale"))
{
}

// The result is a shared pointer, so the scene model stays alive for as long as the caller holds
// it.
std::shared_ptr<VxModelSubScene> VxModelComponentSubScene::scene() const
{
    return valueOf(m_scene);
}

bool VxModelComponentSubScene::enabled() const
{
    return valueOf(m_enabled);
}

engine::Vec3 VxModelComponentSubScene::position() const
{
    return valueOf(m_position);
}

engine::Vec3 VxModelComponentSubScene::rotation() const
{
    return valueOf(m_rotation);
}

engine::Vec3 VxModelComponentSubScene::scale() const
{
    return valueOf(m_scale);
}

// Passes the attribute itself and not its value, unlike enabled(), so the decision is made in
// isOnAtStart.
bool VxModelComponentSubScene::enabledAtStart() const
{
    return isOnAtStart(m_enabled);
}
