/*
 * Holds the two incoming signals of a game-flow event and a pause setting, and adds to two steps
 * of the base class. Collecting keys and unpacking both run the base version first and then handle
 * what is special to events: a navigation key, and an older spelling of the pause entry.
 */
#include "models/components/VxModelComponentEvent.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentEvent, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentEvent()
{
    return adoptModel(new VxModelComponentEvent("Event"));
}

VxModelComponentEvent::VxModelComponentEvent(const std::string& name) : VxModelComponent(name)
{
    m_gameOver = newPortAttribute<VxAttributeBool>("Game Over", this, kConnectionInput);
    m_menuJump = newPortAttribute<VxAttributeBool>("Menu Jump", this, kConnectionInput);
    m_pauseCurrentWorld = new VxAttributeBool("Pause Current World", this);
    // Events pause the world unless stored data says otherwise.
    m_pauseCurrentWorld->setValue(true, false);
}

VxModelComponentEvent::VxModelComponentEvent(const VxModelComponentEvent& source)
    : VxModelComponent(source), m_gameOver(boundAttribute<VxAttributeBool>(*this, "Game Over")),
      m_menuJump(boundAttribute<VxAttributeBool>(*this, "Menu Jump")),
      m_pauseCurrentWorld(boundAttribute<VxAttributeBool>(*this, "Pause Current World"))
{
}

void VxModelComponentEvent::collectKeys()
{
    VxModelComponent::collectKeys();
    // An unconnected Menu Jump adds no key. With a connection, an event named Shop adds
    // "vx-nav_Shop", so renaming the event changes the key.
    if (m_menuJump && !m_menuJump->connections().empty()) {
        addCollectedKeyName(navAttributeKeyPrefix + name());
    }
}

void VxModelComponentEvent::unpackAttributes(const VxPackContext& context)
{
    VxModelComponent::unpackAttributes(context);
    // This must follow the base reading, which would otherwise overwrite the older value. If the
    // current entry says true and the older one false, the result is false.
    const msgpack::object* legacy = context.find("Puase Current World");
    if (!legacy) {
        return;
    }
    // Reading anything but a map throws msgpack::type_error.
    bool pause = false;
    // When the older map has no "value", get returns false and the setting read by the base class
    // stays.
    if (VxPackContext::fromObject(*legacy).get("value", pause) && m_pauseCurrentWorld) {
        m_pauseCurrentWorld->setValue(pause, true);
    }
}

bool VxModelComponentEvent::gameOver() const
{
    return valueOf(m_gameOver);
}

bool VxModelComponentEvent::menuJump() const
{
    return valueOf(m_menuJump);
}

bool VxModelComponentEvent::pauseCurrentWorld() const
{
    return valueOf(m_pauseCurrentWorld);
}
