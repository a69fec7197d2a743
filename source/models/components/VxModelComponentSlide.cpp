/*
 * Holds references to a shape, an animation and a sound, together with a text choice, as
 * attributes of one component model. The constructors only fill the member pointers; a getter then
 * follows its pointer to the attribute's value at the time of the call.
 */
#include "models/components/VxModelComponentSlide.h"

#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/resources/VxModelSound.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentSlide, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentSlide()
{
    return adoptModel(new VxModelComponentSlide("Slide"));
}

// The attributes are made in the body, so the order of the statements is their order of creation.
VxModelComponentSlide::VxModelComponentSlide(const std::string& name) : VxModelComponent(name)
{
    m_collisionShape = new VxAttributeShape("Collision Shape", this);
    m_animation = new VxAttributeAnimation("Animation", this);
    m_event = new VxAttributeStringList("Event", this);
    m_slideSound = new VxAttributeSound("Slide Sound", this);
}

// The base is copied first because boundAttribute searches this model, where the attributes must
// already be present.
VxModelComponentSlide::VxModelComponentSlide(const VxModelComponentSlide& source)
    : VxModelComponent(source), m_collisionShape(boundAttribute<VxAttributeShape>(*this, "Collision Shape")),
      m_animation(boundAttribute<VxAttributeAnimation>(*this, "Animation")),
      m_event(boundAttribute<VxAttributeStringList>(*this, "Event")),
      m_slideSound(boundAttribute<VxAttributeSound>(*this, "Slide Sound"))
{
}

// Gives an empty pointer for a new model, so callers must test the result before using it.
std::shared_ptr<VxModelPolygon> VxModelComponentSlide::collisionShape() const
{
    return valueOf(m_collisionShape);
}

std::shared_ptr<VxModelAnimation> VxModelComponentSlide::animation() const
{
    return valueOf(m_animation);
}

std::string VxModelComponentSlide::event() const
{
    return valueOf(m_event);
}

std::shared_ptr<VxModelSound> VxModelComponentSlide::slideSound() const
{
    return valueOf(m_slideSound);
}
