/*
 * Builds the sun light on top of a general light by adding three attributes and renaming the
 * inherited colour. A copy finds all four again by name. The getters read the three added ones,
 * and the colour stays with the base.
 */
#include "models/entities/VxModelLightSun.h"

#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelLightSun, VxBaseModelEntityLight)

std::shared_ptr<VxModel> createVxModelLightSun()
{
    return adoptModel(new VxModelLightSun("Sun"));
}

VxModelLightSun::VxModelLightSun(const std::string& name) : VxBaseModelEntityLight(name)
{
    m_ambientColor = new VxAttributeColor("Ambient Color", this);
    m_shadowDistance = new VxAttributeFloat("Shadow Distance", this);
    m_shadowIntensity = new VxAttributeFloat("Shadow Intensity", this);
    m_ambientColor->value() = engine::Color4F(0.0f, 0.0f, 0.0f, 255.0f);
    m_shadowDistance->setValue(2500.0f, true);
    m_shadowIntensity->setValue(0.65f, true);
    // The start value 0.65 already lies within 0 to 3, so setting the limits after it leaves it
    // valid.
    m_shadowIntensity->setMinimum(0.0f);
    m_shadowIntensity->setMaximum(3.0f);
    // Renamed in place: "Light Color" stands before "Intensity". The rename
    // is a change like any other and is notified.
    m_color->setName("Light Color", false);
}

VxModelLightSun::VxModelLightSun(const VxModelLightSun& source)
    : VxBaseModelEntityLight(source), m_ambientColor(boundAttribute<VxAttributeColor>(*this, "Ambient Color")),
      m_shadowDistance(boundAttribute<VxAttributeFloat>(*this, "Shadow Distance")),
      m_shadowIntensity(boundAttribute<VxAttributeFloat>(*this, "Shadow Intensity"))
{
    // m_color is a member of the base, so it cannot stand in the initialiser list above; it is
    // bound here under the name the other constructor gave it.
    m_color = boundAttribute<VxAttributeColor>(*this, "Light Color");
}

engine::Color4F VxModelLightSun::ambientColor() const
{
    return valueOf(m_ambientColor);
}

float VxModelLightSun::shadowDistance() const
{
    return valueOf(m_shadowDistance);
}

float VxModelLightSun::shadowIntensity() const
{
    return valueOf(m_shadowIntensity);
}
