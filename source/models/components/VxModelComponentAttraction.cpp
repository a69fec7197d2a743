/*
 * Creates the attributes of the pull component and reads them back. A new component makes them by
 * name and gives its two numbers a starting value; a copy lets the base class copy first and then
 * finds its own attributes under the same names, so the strings in both constructors must stay
 * equal. The getters read the attributes on demand and cache nothing.
 */
#include "models/components/VxModelComponentAttraction.h"

#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentAttraction, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentAttraction()
{
    return adoptModel(new VxModelComponentAttraction("Attraction"));
}

VxModelComponentAttraction::VxModelComponentAttraction(const std::string& name) : VxModelComponent(name)
{
    m_enabled = newPortAttribute<VxAttributeBool>("Enabled", this, kConnectionInput);
    m_magnitude = new VxAttributeFloat("Magnitude", this);
    // New components start at strength 0.5 and speed 1. The copy constructor sets neither, so a
    // copy's numbers come from the base copy.
    m_magnitude->setValue(0.5f, false);
    m_speed = new VxAttributeFloat("Speed", this);
    m_speed->setValue(1.0f, false);
    // Held as the base attribute type; no getter of this class reads it.
    m_target = newPortAttribute<VxAttribute>("Target", this, kConnectionInput);
}

VxModelComponentAttraction::VxModelComponentAttraction(const VxModelComponentAttraction& source)
    : VxModelComponent(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_magnitude(boundAttribute<VxAttributeFloat>(*this, "Magnitude")),
      m_speed(boundAttribute<VxAttributeFloat>(*this, "Speed")), m_target(boundAttribute<VxAttribute>(*this, "Target"))
{
}

bool VxModelComponentAttraction::enabled() const
{
    return valueOf(m_enabled);
}

float VxModelComponentAttraction::magnitude() const
{
    return valueOf(m_magnitude);
}

float VxModelComponentAttraction::speed() const
{
    return valueOf(m_speed);
}
