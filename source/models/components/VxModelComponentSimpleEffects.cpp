/*
 * Keeps the settings of an image effect as four attributes and gives their current values on
 * request. Nothing is computed here: a getter reads through its member pointer, which both
 * constructors set, one by creating the attribute and the other by looking it up in the copied
 * model.
 */
#include "models/components/VxModelComponentSimpleEffects.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentSimpleEffects, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentSimpleEffects()
{
    return adoptModel(new VxModelComponentSimpleEffects("Simple Effects"));
}

// No value is set here, so a new model starts with the defaults of the attribute classes
// themselves.
VxModelComponentSimpleEffects::VxModelComponentSimpleEffects(const std::string& name)
    : VxModelComponent(name), m_kernelEffect(new VxAttributeStringList("Kernel Effect", this)),
      m_kernelOffset(new VxAttributeFloat("Kernel Offset", this)), m_grayscale(new VxAttributeBool("Grayscale", this)),
      m_pixelateAmount(new VxAttributePoint("Pixelate Amount", this))
{
}

// The pointers are looked up in this model and not taken from source, whose pointers lead to the
// other model's attributes.
VxModelComponentSimpleEffects::VxModelComponentSimpleEffects(const VxModelComponentSimpleEffects& source)
    : VxModelComponent(source), m_kernelEffect(boundAttribute<VxAttributeStringList>(*this, "Kernel Effect")),
      m_kernelOffset(boundAttribute<VxAttributeFloat>(*this, "Kernel Offset")),
      m_grayscale(boundAttribute<VxAttributeBool>(*this, "Grayscale")),
      m_pixelateAmount(boundAttribute<VxAttributePoint>(*this, "Pixelate Amount"))
{
}

std::string VxModelComponentSimpleEffects::kernelEffect() const
{
    return valueOf(m_kernelEffect);
}

float VxModelComponentSimpleEffects::kernelOffset() const
{
    return valueOf(m_kernelOffset);
}

bool VxModelComponentSimpleEffects::grayscale() const
{
    return valueOf(m_grayscale);
}

engine::Vec2 VxModelComponentSimpleEffects::pixelateAmount() const
{
    return valueOf(m_pixelateAmount);
}
