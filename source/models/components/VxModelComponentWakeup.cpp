/*
 * Stores how a unit wakes up and goes to sleep, as two choice texts with a distance for each. The
 * name constructor creates the four attributes, the copy constructor finds them again by name, and
 * the getters return them unchanged; whoever reads the model acts on the texts.
 */
#include "models/components/VxModelComponentWakeup.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentWakeup, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentWakeup()
{
    return adoptModel(new VxModelComponentWakeup("Wake Up"));
}

VxModelComponentWakeup::VxModelComponentWakeup(const std::string& name) : VxModelComponent(name)
{
    // No starting values are set here, so a new model has the defaults of the attribute classes.
    m_wakeUp = new VxAttributeStringList("Wake Up", this);
    m_wakeupDistance = new VxAttributeFloat("Wakeup Distance", this);
    m_sleep = new VxAttributeStringList("Sleep", this);
    m_sleepDistance = new VxAttributeFloat("Sleep Distance", this);
}

// The spelling matters to the lookup: "Wake Up" is two words but "Wakeup Distance" begins with
// one.
VxModelComponentWakeup::VxModelComponentWakeup(const VxModelComponentWakeup& source)
    : VxModelComponent(source), m_wakeUp(boundAttribute<VxAttributeStringList>(*this, "Wake Up")),
      m_wakeupDistance(boundAttribute<VxAttributeFloat>(*this, "Wakeup Distance")),
      m_sleep(boundAttribute<VxAttributeStringList>(*this, "Sleep")),
      m_sleepDistance(boundAttribute<VxAttributeFloat>(*this, "Sleep Distance"))
{
}

std::string VxModelComponentWakeup::wakeUp() const
{
    return valueOf(m_wakeUp);
}

float VxModelComponentWakeup::wakeupDistance() const
{
    return valueOf(m_wakeupDistance);
}

std::string VxModelComponentWakeup::sleep() const
{
    return valueOf(m_sleep);
}

float VxModelComponentWakeup::sleepDistance() const
{
    return valueOf(m_sleepDistance);
}
