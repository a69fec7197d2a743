/*
 * Connects an object's touch methods to the event dispatcher. registerTouch makes a listener whose
 * callbacks forward to the virtual methods, so a derived class only overrides those;
 * unregisterTouch takes the listener out and nulls the pointer, which makes a second call do
 * nothing.
 */
#include "player/interface/VxPObjectTouchHandler.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"

VxPObjectTouchHandler::~VxPObjectTouchHandler()
{
    // The listener's callbacks capture this; left in the dispatcher, they would call into a
    // destroyed object.
    unregisterTouch();
}

void VxPObjectTouchHandler::unregisterTouch()
{
    if (touchListener != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
        touchListener = nullptr;
    }
}

void VxPObjectTouchHandler::registerTouch(int priority)
{
    // A handler holds one listener: the one it held leaves the dispatcher.
    unregisterTouch();
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener, priority);
}
