/*
 * Extends the light base with a range, created by the name constructor and found again by name in
 * a copy.
 */
#include "models/entities/VxModelEntityPointLight.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelEntityPointLight, VxBaseModelEntityLight)

std::shared_ptr<VxModel> createVxModelEntityPointLight()
{
    return adoptModel(new VxModelEntityPointLight("Point Light"));
}

VxModelEntityPointLight::VxModelEntityPointLight(const std::string& name) : VxBaseModelEntityLight(name)
{
    m_range = new VxAttributeFloat("Range", this);
    // The lower bound is in place before the starting value of 10 is set.
    m_range->setMinimum(0.0f);
    m_range->setValue(10.0f, false);
}

VxModelEntityPointLight::VxModelEntityPointLight(const VxModelEntityPointLight& source)
    : VxBaseModelEntityLight(source), m_range(boundAttribute<VxAttributeFloat>(*this, "Range"))
{
}

float VxModelEntityPointLight::range() const
{
    return valueOf(m_range);
}
