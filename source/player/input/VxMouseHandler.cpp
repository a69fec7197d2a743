/*
 * Connects one mouse listener to the virtual handlers of the object that owns it, from
 * registerMouse until the next registration or the destructor.
 */
#include "player/input/VxMouseHandler.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerMouse.h"

VxMouseHandler::~VxMouseHandler()
{
    // The listener's callbacks capture this, so it must leave the dispatcher before the object is
    // gone.
    unregisterMouse();
}

void VxMouseHandler::unregisterMouse()
{
    // Null before the first registration and after a removal, so a repeated call does nothing.
    if (mouseListener != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mouseListener);
        mouseListener = nullptr;
    }
}

void VxMouseHandler::onMouseDown(engine::EventMouse*) {}

void VxMouseHandler::onMouseUp(engine::EventMouse*) {}

void VxMouseHandler::onMouseMove(engine::EventMouse*) {}

void VxMouseHandler::onMouseScroll(engine::EventMouse*) {}

void VxMouseHandler::registerMouse(int priority)
{
    // A handler holds one listener: the one it held leaves the dispatcher.
    unregisterMouse();
    mouseListener = engine::EventListenerMouse::create();
    // The calls are virtual, so they reach the derived class's overrides.
    mouseListener->onMouseDown = [this](engine::EventMouse* event) { onMouseDown(event); };
    mouseListener->onMouseUp = [this](engine::EventMouse* event) { onMouseUp(event); };
    mouseListener->onMouseMove = [this](engine::EventMouse* event) { onMouseMove(event); };
    mouseListener->onMouseScroll = [this](engine::EventMouse* event) { onMouseScroll(event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(mouseListener, priority);
}
