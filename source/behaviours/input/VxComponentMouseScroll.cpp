/*
 * Forwards both wheel axes, unscaled, as one vector.
 */
#include "behaviours/input/VxComponentMouseScroll.h"

#include "engine/event/EventMouse.h"

void VxComponentMouseScroll::onMouseScroll(engine::EventMouse* event)
{
    sendVec2("Scroll", engine::Vec2(event->getScrollX(), event->getScrollY()));
}
