/*
 * Adds a colour and an intensity to the entity attributes, for the light models that derive from
 * it. The base constructor runs first, so these two come after the entity's own attributes.
 */
#include "models/entities/VxBaseModelEntityLight.h"

#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxBaseModelEntityLight, VxModelEntity)

VxBaseModelEntityLight::VxBaseModelEntityLight(const std::string& name) : VxModelEntity(name)
{
    m_color = new VxAttributeColor("Color", this);
    // Written straight into the stored colour, without going through setValue().
    m_color->value() = engine::Color4F(255.0f, 255.0f, 255.0f, 255.0f);
    m_intensity = new VxAttributeFloat("Intensity", this);
    // The value is set before its limits and lies inside them, 1 in 0 to 1000.
    m_intensity->setValue(1.0f, false);
    m_intensity->setMinimum(0.0f);
    m_intensity->setMaximum(1000.0f);
}

VxBaseModelEntityLight::VxBaseModelEntityLight(const VxBaseModelEntityLight& source)
    : VxModelEntity(source), m_color(boundAttribute<VxAttributeColor>(*this, "Color")),
      m_intensity(boundAttribute<VxAttributeFloat>(*this, "Intensity"))
{
}

engine::Color4F VxBaseModelEntityLight::color() const
{
    return valueOf(m_color);
}

float VxBaseModelEntityLight::intensity() const
{
    return valueOf(m_intensity);
}
