/*
 * Sends keyboard and touch events through the Director's dispatcher to a Layer subclass that logs
 * the hooks it receives. The layer is taken through its life in order: enabled but not entered,
 * running, running with both inputs disabled, then exited and released. The log is compared while
 * the layer is alive; the last key press only has to return without reaching the deleted layer.
 */
#include "engine/scene/Layer.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventTouch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class InputLayer : public Layer {
public:
    void onKeyPressed(EventKeyboard::KeyCode code, Event*) override
    {
        log.push_back("pressed " + std::to_string(int(code)));
    }
    void onKeyReleased(EventKeyboard::KeyCode code, Event*) override
    {
        log.push_back("released " + std::to_string(int(code)));
    }
    bool onTouchBegan(Touch*, Event*) override
    {
        log.push_back("began");
        // Returning true claims the touch, so the matching ended event is delivered here too.
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { log.push_back("ended"); }

    std::vector<std::string> log;
};

TEST(LayerInput, KeypadAndTouchHooksWhileRunningAndEnabled)
{
    AutoreleasePool pool;
    auto* layer = new InputLayer();
    layer->init();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    auto key = [&](bool pressed) {
        EventKeyboard event(EventKeyboard::KeyCode::KEY_ESCAPE, pressed);
        dispatcher->dispatchEvent(&event);
    };
    Touch touch;
    touch.setTouchInfo(0, Vec2(1, 1), 640);
    auto tap = [&] {
        EventTouch began(EventTouch::EventCode::BEGAN, {&touch});
        EventTouch ended(EventTouch::EventCode::ENDED, {&touch});
        dispatcher->dispatchEvent(&began);
        dispatcher->dispatchEvent(&ended);
    };

    layer->setKeypadEnabled(true);
    layer->setTouchEnabled(true);
    key(true); // not running yet
    layer->onEnter();
    key(true);
    key(false);
    tap();
    // Two presses were sent but one is logged: the press before onEnter left no entry.
    EXPECT_EQ(layer->log, (std::vector<std::string>{"pressed 6", "released 6", "began", "ended"}));

    layer->log.clear();
    layer->setKeypadEnabled(false);
    layer->setTouchEnabled(false);
    key(true);
    tap();
    EXPECT_TRUE(layer->log.empty());

    layer->setKeypadEnabled(true);
    layer->onExit();
    // The layer came from plain new and has no parent, so this drops the reference it was created
    // with.
    layer->release(); // its listeners go with it
    key(true);
}

} // namespace
