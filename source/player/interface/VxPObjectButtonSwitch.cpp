/*
 * Holds the on/off state twice, in the button and in a shared table keyed by model, and lets the
 * table win: setModel and selected both read it first. selected then flips the button's copy,
 * reports it and writes it back. toggleSwitchStates changes the table alone, so buttons already
 * built catch up at their next touch.
 */
#include "player/interface/VxPObjectButtonSwitch.h"

#include "core/VxSharedContainers.h"
#include "models/buttons/VxModelObjectButton.h"
#include "player/input/VxPInputController.h"
#include "player/sound/VxSound.h"

namespace {

constexpr int kSwitchedOnCode = 11;
constexpr int kSwitchedOffCode = 12;

} // namespace

VxPObjectButtonSwitch* VxPObjectButtonSwitch::create(engine::Node* normal, engine::Node* pressed,
                                                     engine::Node* disabled)
{
    return engine::Node::initAndAutorelease(new VxPObjectButtonSwitch(), [&](VxPObjectButtonSwitch* button) {
        return button->initWithNormalSprite(normal, pressed, disabled);
    });
}

void VxPObjectButtonSwitch::toggleSwitchStates()
{
    for (auto& entry : switchStates) {
        entry.second = !entry.second;
    }
}

void VxPObjectButtonSwitch::setModel(const std::shared_ptr<VxModelObjectButton>& model)
{
    VxPObjectButton::setModel(model);
    auto stored = switchStates.find(model);
    if (model && stored != switchStates.end()) {
        m_switchedOn = stored->second;
    }
}

void VxPObjectButtonSwitch::selected()
{
    // A handler of the report may drop the last reference of the button.
    retain();
    engine::MenuItemSprite::selected();
    const std::shared_ptr<VxModelObjectButton> switchModel = model();
    // The table may have been negated since setModel. If it says off while m_switchedOn is still
    // true, the button first becomes off, then flips to on and reports 11.
    auto stored = switchStates.find(switchModel);
    if (stored != switchStates.end()) {
        m_switchedOn = stored->second;
    }
    if (isEnabled() && switchModel) {
        VxSound::playAndRelease(switchModel->clickSound(), 0, false, false);
    }
    m_switchedOn = !m_switchedOn;
    VxPInputController::getInstance()->emitAction(this, m_switchedOn ? kSwitchedOnCode : kSwitchedOffCode, 0);
    if (switchModel) {
        switchStates[switchModel] = m_switchedOn;
    }
    release();
}

void VxPObjectButtonSwitch::unselected()
{
    engine::MenuItemSprite::unselected();
    if (isEnabled() && model()) {
        VxSound::playAndRelease(model()->releaseSound(), 0, false, false);
    }
}
