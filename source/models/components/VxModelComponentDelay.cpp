/*
 * Describes a delayed signal: the waiting time, two incoming signals and one outgoing. The class
 * keeps no timer or queue, so the getters show the attributes' present values and not what is
 * still waiting. New components create and connect the attributes; copies find them by name.
 */
#include "models/components/VxModelComponentDelay.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentDelay, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentDelay()
{
    return adoptModel(new VxModelComponentDelay("Delay"));
}

VxModelComponentDelay::VxModelComponentDelay(const std::string& name)
    : VxModelComponent(name), m_delay(new VxAttributeFloat("Delay", this)), m_in(new VxAttributeBool("In", this)),
      m_reset(new VxAttributeBool("Reset", this)), m_out(new VxAttributeBool("Out", this))
{
    // Half a second until the value is changed; a copy takes its value from the base copy instead.
    m_delay->setValue(0.5f, true);
    // In and Reset receive connections and Out sends; Delay is given no connection type here.
    m_in->setConnectionType(kConnectionInput, true);
    m_reset->setConnectionType(kConnectionInput, true);
    m_out->setConnectionType(kConnectionOutput, true);
}

VxModelComponentDelay::VxModelComponentDelay(const VxModelComponentDelay& source)
    : VxModelComponent(source), m_delay(boundAttribute<VxAttributeFloat>(*this, "Delay")),
      m_in(boundAttribute<VxAttributeBool>(*this, "In")), m_reset(boundAttribute<VxAttributeBool>(*this, "Reset")),
      m_out(boundAttribute<VxAttributeBool>(*this, "Out"))
{
}

float VxModelComponentDelay::delay() const
{
    return valueOf(m_delay);
}

bool VxModelComponentDelay::in() const
{
    return valueOf(m_in);
}

bool VxModelComponentDelay::reset() const
{
    return valueOf(m_reset);
}

bool VxModelComponentDelay::out() const
{
    return valueOf(m_out);
}
