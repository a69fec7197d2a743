/*
 * Listens to the keyboard and reports on one chosen key. The setting is translated to an engine
 * key code on every key event, so press and release are both checked against its current value.
 */
#include "behaviours/input/VxComponentKeyButton.h"

#include "player/input/VxEditorKeyMap.h"

VxComponentKeyButton::VxComponentKeyButton()
{
    registerKeyboard();
}

bool VxComponentKeyButton::isWatchedKey(engine::EventKeyboard::KeyCode code) const
{
    const std::optional<int> key = VxEditorKeyMap::engineKeyCode(intSetting("Button"));
    // An unmapped setting leaves the optional empty and must not be dereferenced.
    return key && *key == static_cast<int>(code);
}

void VxComponentKeyButton::keyPressed(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (isWatchedKey(code)) {
        sendBool("Pressed", true);
    }
}

void VxComponentKeyButton::keyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (isWatchedKey(code)) {
        sendBool("Pressed", false);
        sendBool("Released", true);
    }
}
