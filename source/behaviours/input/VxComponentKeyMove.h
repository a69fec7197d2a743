#pragma once

#include "components/VxGraphComponent.h"
#include "player/input/VxPObjectKeyHandler.h"

// The arrow keys and A, D, W, S as two axes: left and A −1 on x, right and D
// +1, up and W −1 on y, down and S +1, added up while held (not clamped).
// Every key press and release sends both axes.
class VxComponentKeyMove : public VxGraphComponent, public VxPObjectKeyHandler {
public:
    VxComponentKeyMove();

    void keyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
    void keyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

private:
    // Moves the axes by the key's direction times the sign, then sends them.
    void apply(engine::EventKeyboard::KeyCode code, float sign);

    engine::Vec2 axes_;
};
