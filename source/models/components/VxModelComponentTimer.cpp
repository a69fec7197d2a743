/*
 * Sets up the timer component's three attributes and reads them back; no time is counted here. The
 * name constructor creates the attributes, the copy constructor looks up the copied ones by name,
 * and the getters read through those pointers. Only randomTimer() computes something, joining the
 * value and the variance of one attribute.
 */
#include "models/components/VxModelComponentTimer.h"

#include "core/VxModelIdentity.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentTimer, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentTimer()
{
    return adoptModel(new VxModelComponentTimer("Timer"));
}

VxModelComponentTimer::VxModelComponentTimer(const std::string& name)
    : VxModelComponent(name), m_timeout(new VxAttributeBool("Timeout", this)),
      m_timer(new VxAttributeFloat("Timer", this, 1)), m_time(new VxAttributeFloat("Time", this))
{
    m_timeout->setConnectionType(kConnectionOutput, true);
    m_time->setConnectionType(kConnectionOutput, true);
}

// The lookup texts must stay equal to the names given in the constructor above.
VxModelComponentTimer::VxModelComponentTimer(const VxModelComponentTimer& source)
    : VxModelComponent(source), m_timeout(boundAttribute<VxAttributeBool>(*this, "Timeout")),
      m_timer(boundAttribute<VxAttributeFloat>(*this, "Timer")), m_time(boundAttribute<VxAttributeFloat>(*this, "Time"))
{
}

bool VxModelComponentTimer::timeout() const
{
    return valueOf(m_timeout);
}

float VxModelComponentTimer::timer() const
{
    return valueOf(m_timer);
}

float VxModelComponentTimer::time() const
{
    return valueOf(m_time);
}

float VxModelComponentTimer::randomTimer() const
{
    if (!m_timer) {
        return 0.0f;
    }
    // With value 2, variable value 0.5 and a draw of -0.4 the spread is -0.2 and the period 1.8.
    // Nothing clamps the sum, so a variable value larger than the value can give a negative
    // period.
    const float spread = m_timer->variableValue() * VxRandom::nextSignedUnit();
    return m_timer->value() + spread;
}
