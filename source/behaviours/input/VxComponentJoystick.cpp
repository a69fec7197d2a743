/*
 * Converts a touch into two axis values. The start of the touch is remembered, each move updates
 * the stick value from it, and sendAxes applies the offset and scale settings on the way out.
 */
#include "behaviours/input/VxComponentJoystick.h"

#include "engine/event/Touch.h"

VxComponentJoystick::VxComponentJoystick()
{
    registerTouch(1);
}

bool VxComponentJoystick::isAbsolute() const
{
    return textSetting("Control Style") == "kControlStyleAbsolute";
}

bool VxComponentJoystick::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    startPoint_ = touch->getLocationInView();
    stick_ = isAbsolute() ? startPoint_ : engine::Vec2();
    sendAxes();
    return true;
}

void VxComponentJoystick::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 drag = touch->getLocationInView() - startPoint_;
    // In absolute style the start plus the drag is simply the current touch location.
    stick_ = isAbsolute() ? startPoint_ + drag : drag;
    sendAxes();
}

void VxComponentJoystick::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (!isAbsolute()) {
        // The zeros are sent as they are, without offset or scale.
        sendFloat("X", 0.0f);
        sendFloat("Y", 0.0f);
    }
}

void VxComponentJoystick::sendAxes()
{
    const engine::Vec2 offset = pointSetting("Offest");
    const engine::Vec2 scale = pointSetting("Scale", engine::Vec2(1.0f, 1.0f));
    // An offset of 10, a stick value of 20 and a scale of 0.5 send 15.
    sendFloat("X", (offset.x + stick_.x) * scale.x);
    sendFloat("Y", (offset.y + stick_.y) * scale.y);
}
