/*
 * Keeps the settings of a frame animation as named attributes of the model and reads them back by
 * type. A new model creates the attributes and then sets port roles and initial values; a copy
 * creates none here and instead finds those its base copy brought. Both ways fill the same
 * pointers, which the getters read.
 */
#include "models/components/VxModelComponentAnimation.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/resources/VxModelAnimation.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentAnimation, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentAnimation()
{
    return adoptModel(new VxModelComponentAnimation("Animation"));
}

// Each attribute gets this model as its owner while the initializer list runs, in the order the
// members are declared in the class; moving a member there changes the order of creation. The
// class itself deletes none of these pointers.
VxModelComponentAnimation::VxModelComponentAnimation(const std::string& name)
    : VxModelComponent(name), m_enabled(new VxAttributeBool("Enabled", this)),
      m_animation(new VxAttributeAnimation("Animation", this)), m_color(new VxAttributeColor("Color", this)),
      m_end(new VxAttribute("End", this)), m_additiveBlending(new VxAttributeBool("Additive Blending", this)),
      m_mode3D(new VxAttributeBool("3D Mode", this)), m_depthOrder(new VxAttributeInt("Depth Order", this)),
      m_billboard(new VxAttributeBool("Billboard", this)), m_twoSided(new VxAttributeBool("2 Sided", this)),
      m_position3D(new VxAttributeVector3D("Position 3D", this)),
      m_rotation3D(new VxAttributeVector3D("Rotation 3D", this)), m_scale3D(new VxAttributePoint("Scale 3D", this)),
      m_looped(new VxAttributeBool("Looped", this))
{
    m_enabled->setConnectionType(kConnectionInput, true);
    // value() gives a reference, so the colour is written in place without setValue. All four
    // parts are 255 and not 1.0: opaque white on a scale that ends at 255.
    m_color->value() = engine::Color4F(255.0f, 255.0f, 255.0f, 255.0f);
    // "End" is a plain VxAttribute used as an output signal, which is why it has no getter.
    m_end->setConnectionType(kConnectionOutput, true);
    m_mode3D->setValue(true, true);
    // Scale is a factor: (1, 1) leaves the size as it is, where (0, 0) would shrink the image to
    // nothing.
    m_scale3D->setValue(engine::Vec2(1.0f, 1.0f), true);
}

// An attribute added to the other constructor needs a line here with the same name and class;
// otherwise its member stays null in the copy, from the default in the class.
VxModelComponentAnimation::VxModelComponentAnimation(const VxModelComponentAnimation& source)
    : VxModelComponent(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_animation(boundAttribute<VxAttributeAnimation>(*this, "Animation")),
      m_color(boundAttribute<VxAttributeColor>(*this, "Color")), m_end(boundAttribute<VxAttribute>(*this, "End")),
      m_additiveBlending(boundAttribute<VxAttributeBool>(*this, "Additive Blending")),
      m_mode3D(boundAttribute<VxAttributeBool>(*this, "3D Mode")),
      m_depthOrder(boundAttribute<VxAttributeInt>(*this, "Depth Order")),
      m_billboard(boundAttribute<VxAttributeBool>(*this, "Billboard")),
      m_twoSided(boundAttribute<VxAttributeBool>(*this, "2 Sided")),
      m_position3D(boundAttribute<VxAttributeVector3D>(*this, "Position 3D")),
      m_rotation3D(boundAttribute<VxAttributeVector3D>(*this, "Rotation 3D")),
      m_scale3D(boundAttribute<VxAttributePoint>(*this, "Scale 3D")),
      m_looped(boundAttribute<VxAttributeBool>(*this, "Looped"))
{
}

bool VxModelComponentAnimation::enabled() const
{
    return valueOf(m_enabled);
}

std::shared_ptr<VxModelAnimation> VxModelComponentAnimation::animation() const
{
    return valueOf(m_animation);
}

engine::Color4F VxModelComponentAnimation::color() const
{
    return valueOf(m_color);
}

bool VxModelComponentAnimation::additiveBlending() const
{
    return valueOf(m_additiveBlending);
}

bool VxModelComponentAnimation::mode3D() const
{
    return valueOf(m_mode3D);
}

std::int32_t VxModelComponentAnimation::depthOrder() const
{
    return valueOf(m_depthOrder);
}

bool VxModelComponentAnimation::billboard() const
{
    return valueOf(m_billboard);
}

bool VxModelComponentAnimation::twoSided() const
{
    return valueOf(m_twoSided);
}

engine::Vec3 VxModelComponentAnimation::position3D() const
{
    return valueOf(m_position3D);
}

engine::Vec3 VxModelComponentAnimation::rotation3D() const
{
    return valueOf(m_rotation3D);
}

engine::Vec2 VxModelComponentAnimation::scale3D() const
{
    return valueOf(m_scale3D);
}

bool VxModelComponentAnimation::looped() const
{
    return valueOf(m_looped);
}
