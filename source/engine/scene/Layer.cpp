/*
 * Gives a node the size of the director's window and optional key and touch input. Each kind of
 * input is one listener, made when it is switched on and dropped when it is switched off; the
 * listener pointer itself is the enabled state. The listeners forward to the virtual handlers,
 * which do nothing until a subclass overrides them.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"

namespace engine {

namespace {

// Unregisters and lets go of a listener the layer holds.
template <class Listener>
void dropListener(Listener*& listener)
{
    if (listener == nullptr) {
        return;
    }
    // Unregistering comes before the release, while the layer's reference still keeps the listener
    // alive. The pointer is taken by reference so that clearing it also makes the matching enabled
    // query return false.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}

} // namespace

Layer* Layer::create()
{
    return initAndAutorelease(new Layer(), [](Layer* object) { return object->init(); });
}

Layer::Layer()
{
    // The position places the lower left corner, while the centre anchor stays the pivot for
    // rotation and scale.
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer()
{
    // The listeners' callbacks capture this layer as a plain pointer, so they must be gone before
    // it is.
    dropListener(_keyboardListener);
    dropListener(_touchListener);
}

bool Layer::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (enabled == isKeypadEnabled()) {
        return;
    }
    if (!enabled) {
        dropListener(_keyboardListener);
        return;
    }
    _keyboardListener = EventListenerKeyboard::create();
    // This reference is given back by dropListener.
    _keyboardListener->retain();
    _keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode keyCode, Event* event) {
        onKeyPressed(keyCode, event);
    };
    _keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode keyCode, Event* event) {
        onKeyReleased(keyCode, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyboardListener, this);
}

void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}

void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void Layer::setTouchEnabled(bool enabled)
{
    if (enabled == isTouchEnabled()) {
        return;
    }
    if (!enabled) {
        dropListener(_touchListener);
        return;
    }
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain();
    // The callbacks are set before the listener is registered, so it cannot be called half
    // prepared.
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

bool Layer::onTouchBegan(Touch*, Event*)
{
    // By default no touch is claimed, so a subclass must override this to receive the moves and
    // the end.
    return false;
}

void Layer::onTouchMoved(Touch*, Event*) {}

void Layer::onTouchEnded(Touch*, Event*) {}

} // namespace engine
