/*
 * Reports pointer moves with y flipped: in a window 720 high, an event y of 700 is sent as 20.
 */
#include "behaviours/input/VxComponentMouseMove.h"

#include "engine/director/Director.h"
#include "engine/event/EventMouse.h"

void VxComponentMouseMove::onMouseMove(engine::EventMouse* event)
{
    const float height = engine::Director::getInstance()->getWinSize().height;
    sendVec2("Position", engine::Vec2(event->getCursorX(), height - event->getCursorY()));
}
