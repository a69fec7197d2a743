/*
 * Stores which event an observer waits for, together with the parameters of that event, and
 * provides the output port that leads onward. The port is an attribute named after the model, so
 * its name has to follow whenever a model is read from a record or a dictionary. Copying depends
 * on this, because the port is found again by that name.
 */
#include "models/objects/VxBaseModelObjectEventObserver.h"

#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeUInt.h"
#include "core/attributes/VxMemberValue.h"

VxBaseModelObjectEventObserver::VxBaseModelObjectEventObserver(const std::string& name)
    : VxModelObject(name), m_eventType(new VxAttributeStringList("Event Type", this)),
      m_limitNumber(new VxAttributeFloat("Limit Number", this)),
      m_playsBeforeRedirect(new VxAttributeFloat("Plays Before Redirect", this)),
      m_time(new VxAttributeUInt("Time", this)), m_function(new VxAttributeStringList("Function", this)),
      m_pauseCurrentWorld(new VxAttributeBool("Pause Current World", this)), m_port(new VxAttribute(name, this))
{
    m_limitNumber->setValue(1000.0f, true);
    m_playsBeforeRedirect->setValue(1.0f, true);
    m_time->setValue(1000, true);
    m_pauseCurrentWorld->setValue(true, true);
    // The port is output only and takes a single connection, so an event leads to one successor.
    m_port->setConnectionType(kConnectionOutput, true);
    m_port->setAllowsMultipleConnections(false);
}

// name() already returns the copied name here, because the base is built before the members. The
// port lookup succeeds only if the source's port bore the model's name.
VxBaseModelObjectEventObserver::VxBaseModelObjectEventObserver(const VxBaseModelObjectEventObserver& source)
    : VxModelObject(source), m_eventType(boundAttribute<VxAttributeStringList>(*this, "Event Type")),
      m_limitNumber(boundAttribute<VxAttributeFloat>(*this, "Limit Number")),
      m_playsBeforeRedirect(boundAttribute<VxAttributeFloat>(*this, "Plays Before Redirect")),
      m_time(boundAttribute<VxAttributeUInt>(*this, "Time")),
      m_function(boundAttribute<VxAttributeStringList>(*this, "Function")),
      m_pauseCurrentWorld(boundAttribute<VxAttributeBool>(*this, "Pause Current World")),
      m_port(boundAttribute<VxAttribute>(*this, name()))
{
}

void VxBaseModelObjectEventObserver::unpackAttributes(const VxPackContext& context)
{
    VxModelObject::unpackAttributes(context);
    // Must follow the base reading, which can change the model's name. An observer created as "A"
    // and read as "B" would otherwise keep a port "A", and a copy would look for "B".
    namePortAfterModel();
}

void VxBaseModelObjectEventObserver::initWithDictionary(const engine::__Dictionary* dictionary)
{
    VxModelObject::initWithDictionary(dictionary);
    namePortAfterModel();
}

void VxBaseModelObjectEventObserver::namePortAfterModel()
{
    if (m_port) {
        m_port->setName(name(), false);
    }
}

engine::Size VxBaseModelObjectEventObserver::contentSize(float) const
{
    // The size is fixed, so the time is ignored.
    return engine::Size(60, 60);
}

std::string VxBaseModelObjectEventObserver::eventType() const
{
    return valueOf(m_eventType);
}

float VxBaseModelObjectEventObserver::limitNumber() const
{
    return valueOf(m_limitNumber);
}

float VxBaseModelObjectEventObserver::playsBeforeRedirect() const
{
    return valueOf(m_playsBeforeRedirect);
}

std::uint32_t VxBaseModelObjectEventObserver::time() const
{
    return valueOf(m_time);
}

std::string VxBaseModelObjectEventObserver::functionName() const
{
    return valueOf(m_function);
}

bool VxBaseModelObjectEventObserver::pauseCurrentWorld() const
{
    return valueOf(m_pauseCurrentWorld);
}
