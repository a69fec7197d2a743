/*
 * Links a 2D asset's rotation to an animation through one attribute that refers to an animation
 * model. The mapping from angle to frame is not done here.
 */
#include "models/components/VxModelComponentRotationMapper.h"

#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/resources/VxModelAnimation.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentRotationMapper, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentRotationMapper()
{
    return adoptModel(new VxModelComponentRotationMapper("Rotation Mapper"));
}

VxModelComponentRotationMapper::VxModelComponentRotationMapper(const std::string& name) : VxModelComponent(name)
{
    m_animation = new VxAttributeAnimation("Animation", this);
}

VxModelComponentRotationMapper::VxModelComponentRotationMapper(const VxModelComponentRotationMapper& source)
    : VxModelComponent(source), m_animation(boundAttribute<VxAttributeAnimation>(*this, "Animation"))
{
}

std::shared_ptr<VxModelAnimation> VxModelComponentRotationMapper::animation() const
{
    // The result is a shared pointer, so a caller that holds it keeps the animation alive.
    return valueOf(m_animation);
}
