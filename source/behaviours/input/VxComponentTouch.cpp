/*
 * Reports touches through a gate that signals can open and close, even in the middle of a touch.
 */
#include "behaviours/input/VxComponentTouch.h"

VxComponentTouch::VxComponentTouch()
{
    registerTouch(1);
}

bool VxComponentTouch::onTouchBegan(engine::Touch*, engine::Event*)
{
    // Tracked even while disabled, so that enabling during a touch can still report the press.
    touching_ = true;
    if (inputEnabled_) {
        sendBool("Pressed", true);
    }
    return true;
}

void VxComponentTouch::onTouchMoved(engine::Touch*, engine::Event*) {}

void VxComponentTouch::onTouchEnded(engine::Touch*, engine::Event*)
{
    touching_ = false;
    if (inputEnabled_) {
        sendBool("Released", true);
        sendBool("Pressed", false);
    }
}

void VxComponentTouch::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    // A repeated value is dropped, so "Pressed" is not sent twice.
    if (!isPort(port, "Enabled") || value == inputEnabled_) {
        return;
    }
    inputEnabled_ = value;
    if (touching_) {
        // Disabling during a touch ends the press here; its lift then sends nothing.
        sendBool("Pressed", value);
    }
}
