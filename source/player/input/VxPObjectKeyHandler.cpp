/*
 * Ties one keyboard listener to the object's lifetime: registering hands the dispatcher two
 * lambdas that forward to the virtual key methods, and destruction takes the listener out again.
 */
#include "player/input/VxPObjectKeyHandler.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"

VxPObjectKeyHandler::~VxPObjectKeyHandler()
{
    unregisterKeyboard();
}

void VxPObjectKeyHandler::unregisterKeyboard()
{
    // The lambdas capture this, so the listener has to leave the dispatcher before the object is
    // gone. With nothing registered the call does nothing.
    if (listener != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        listener = nullptr;
    }
}

void VxPObjectKeyHandler::keyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

void VxPObjectKeyHandler::keyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

void VxPObjectKeyHandler::registerKeyboard()
{
    unregisterKeyboard();
    listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        keyPressed(code, event);
    };
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        keyReleased(code, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
}
