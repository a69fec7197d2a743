/*
 * Keeps a running sum of held direction keys: a press adds the key's direction and the release
 * takes the same amount away, so the axes return to zero once every press has had its release.
 */
#include "behaviours/input/VxComponentKeyMove.h"

VxComponentKeyMove::VxComponentKeyMove()
{
    registerKeyboard();
}

void VxComponentKeyMove::keyPressed(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    apply(code, 1.0f);
}

void VxComponentKeyMove::keyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    apply(code, -1.0f);
}

// Holding left and D gives x = -1 + 1 = 0, and letting go of left then gives 1. Holding left and A
// together gives -2.
void VxComponentKeyMove::apply(engine::EventKeyboard::KeyCode code, float sign)
{
    using Key = engine::EventKeyboard::KeyCode;
    switch (code) {
    case Key::KEY_LEFT_ARROW:
    case Key::KEY_A:
        axes_.x -= sign;
        break;
    case Key::KEY_RIGHT_ARROW:
    case Key::KEY_D:
        axes_.x += sign;
        break;
    case Key::KEY_UP_ARROW:
    case Key::KEY_W:
        axes_.y -= sign;
        break;
    case Key::KEY_DOWN_ARROW:
    case Key::KEY_S:
        axes_.y += sign;
        break;
    default:
        break;
    }
    sendFloat("X", axes_.x);
    sendFloat("Y", axes_.y);
}
