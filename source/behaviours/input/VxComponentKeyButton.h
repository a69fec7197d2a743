#pragma once

#include "components/VxGraphComponent.h"
#include "player/input/VxPObjectKeyHandler.h"

// One keyboard key ("Button", an editor key code): "Pressed" true on its
// press; "Pressed" false then "Released" true on its release. A code the
// editor key map does not know matches no key.
class VxComponentKeyButton : public VxGraphComponent, public VxPObjectKeyHandler {
public:
    VxComponentKeyButton();

    void keyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void keyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

private:
    bool isWatchedKey(engine::EventKeyboard::KeyCode code) const;
};
