/*
 * Gives a button its run-time behaviour and ties its navigation link to the button's name. Loading
 * takes two passes, attributes and then connections: the first settles the link's name, and the
 * second checks that name to decide whether the link still needs its entry. At run time
 * resetInterval starts a count, countDownInterval moves it on, and isAvailable judges the button
 * by that count and the used flag.
 */
#include "models/buttons/VxModelObjectButton.h"

#include "core/VxDictionaryForm.h"
#include "core/VxLog.h"
#include "core/VxPackContext.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"

#include <cmath>
#include <limits>

VX_DEFINE_MODEL_CLASS(VxModelObjectButton, VxModelObjectImage)

std::shared_ptr<VxModel> createVxModelObjectButton()
{
    return adoptModel(new VxModelObjectButton("Navigation Button"));
}

void VxModelObjectButton::unpackAttributes(const VxPackContext& context)
{
    VxBaseModelObjectButton::unpackAttributes(context);
    nameLinkAfterButton();
}

void VxModelObjectButton::initWithDictionary(const engine::__Dictionary* dictionary)
{
    VxBaseModelObjectButton::initWithDictionary(dictionary);
    nameLinkAfterButton();
}

void VxModelObjectButton::nameLinkAfterButton()
{
    // Without the early return for a link that already has the name, the lookup below would find
    // the link itself and report a clash.
    if (!m_navigationLink || m_navigationLink->name() == name()) {
        return;
    }
    if (attribute(name())) {
        log("[VxModelObjectButton] button \"%s\": an attribute has that name, its navigation link keeps \"%s\"",
            name().c_str(), m_navigationLink->name().c_str());
        return;
    }
    m_navigationLink->setName(name(), false);
}

void VxModelObjectButton::unpackConnections(const VxPackContext& context)
{
    VxBaseModelObjectButton::unpackConnections(context);
    // A link that could not take the button's name reads the entry stored
    // under that name itself.
    if (m_navigationLink && m_navigationLink->name() != name()) {
        if (const msgpack::object* record = context.find(name())) {
            m_navigationLink->unpackConnections(VxPackContext::fromObject(*record));
        }
    }
}

void VxModelObjectButton::initConnectionsWithDictionary(const engine::__Dictionary* dictionary)
{
    VxBaseModelObjectButton::initConnectionsWithDictionary(dictionary);
    if (m_navigationLink && m_navigationLink->name() != name()) {
        if (const engine::__Dictionary* record = dictionaryForKey(dictionary, name())) {
            m_navigationLink->initConnectionsWithDictionary(record);
        }
    }
}

std::int32_t VxModelObjectButton::intervalSteps() const
{
    if (!m_interval) {
        return 0;
    }
    return wholeInt32(m_interval->value());
}

bool VxModelObjectButton::isAvailable() const
{
    if (m_used) {
        return false;
    }
    if (intervalSteps() <= 0) {
        return true;
    }
    // With an interval of 3 the count runs 3, 2, 1, 0, -1: a hiding button becomes available at
    // -1, while any other is available down to 0 and not after.
    if (m_hideForInterval && m_hideForInterval->value()) {
        return m_intervalCounter < 0;
    }
    return m_intervalCounter >= 0;
}

void VxModelObjectButton::resetInterval()
{
    m_intervalCounter = intervalSteps();
    m_used = false;
}

void VxModelObjectButton::countDownInterval()
{
    // Stopping at the lowest value avoids signed overflow, which would be undefined behaviour.
    if (m_intervalCounter > std::numeric_limits<std::int32_t>::min()) {
        --m_intervalCounter;
    }
    m_used = false;
}

bool VxModelObjectButton::touchEmulationAt(float time, std::int32_t state) const
{
    // The curve is added to the base value, so 0.25 and 0.25 just reach the threshold. Without the
    // attribute the result is false.
    return m_touchEmulation && m_touchEmulation->value() + m_touchEmulation->curveValueAt(time, state) >= 0.5f;
}
