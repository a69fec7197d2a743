/*
 * Extends the light base with a range and a cut-off angle, whose bounds and starting values the
 * name constructor sets; a copy finds both attributes again by name.
 */
#include "models/entities/VxModelEntitySpotLight.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelEntitySpotLight, VxBaseModelEntityLight)

std::shared_ptr<VxModel> createVxModelEntitySpotLight()
{
    return adoptModel(new VxModelEntitySpotLight("Spot Light"));
}

VxModelEntitySpotLight::VxModelEntitySpotLight(const std::string& name) : VxBaseModelEntityLight(name)
{
    m_range = new VxAttributeFloat("Range", this);
    m_cutOffAngle = new VxAttributeFloat("Cut Off Angle", this);
    // Bounds go in before the values, and 50 and 45 lie within them.
    m_range->setMinimum(0.0f);
    m_cutOffAngle->setMinimum(0.0f);
    m_cutOffAngle->setMaximum(180.0f);
    m_range->setValue(50.0f, false);
    m_cutOffAngle->setValue(45.0f, true);
}

// The strings must equal those used in the constructor above, or the lookup would miss the copied
// attributes.
VxModelEntitySpotLight::VxModelEntitySpotLight(const VxModelEntitySpotLight& source)
    : VxBaseModelEntityLight(source), m_range(boundAttribute<VxAttributeFloat>(*this, "Range")),
      m_cutOffAngle(boundAttribute<VxAttributeFloat>(*this, "Cut Off Angle"))
{
}

float VxModelEntitySpotLight::range() const
{
    return valueOf(m_range);
}

float VxModelEntitySpotLight::cutOffAngle() const
{
    return valueOf(m_cutOffAngle);
}
