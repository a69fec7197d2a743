/*
 * Checks which fixed-priority listeners an EventDispatcher calls, in what order, and how long it
 * holds on to them. The order tests register listeners whose callbacks append names to one shared
 * log, dispatch events, then compare the whole log, so a missing, extra or misplaced call fails
 * the test. The helpers register a listener as they create it, so the order of helper calls is
 * also the registration order that breaks ties. Touch claims last from one dispatch to the next,
 * so BEGAN has to be sent before MOVED and ENDED. The final test exercises Touch without a
 * dispatcher.
 */
#include "engine/event/EventDispatcher.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerAcceleration.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class EventDispatcherTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The callbacks point into this fixture, so the listeners are dropped while it still
        // stands: first the dispatcher's references, then those left in the pool.
        dispatcher.removeAllEventListeners();
        pool.clear();
    }

    // A keyboard listener that logs its name on every key press.
    EventListenerKeyboard* keyListener(const std::string& name, int priority)
    {
        // The new listener's first reference belongs to the pool. The returned pointer is
        // therefore borrowed, and a test that clears the pool or removes the listener must retain
        // it first.
        auto* listener = EventListenerKeyboard::create();
        // The name is captured by value because the callback runs long after this call has
        // returned.
        listener->onKeyPressed = [this, name](EventKeyboard::KeyCode, Event*) { calls.push_back(name); };
        dispatcher.addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    void pressKey()
    {
        EventKeyboard event(EventKeyboard::KeyCode::KEY_SPACE, true);
        dispatcher.dispatchEvent(&event);
    }

    // A touch listener logging "<name> began|moved|ended"; claims when asked to.
    EventListenerTouchOneByOne* touchListener(const std::string& name, int priority, bool claims, bool swallows)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The return value is the claim: it decides whether this listener hears the later phases
        // of the touch.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            calls.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + " ended"); };
        dispatcher.addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    void touch(EventTouch::EventCode code)
    {
        // Every phase reuses ID 0, so the events describe one and the same finger.
        finger.setTouchInfo(0, Vec2(10, 20), 640);
        EventTouch event(code, {&finger});
        dispatcher.dispatchEvent(&event);
    }

    // Declared before the dispatcher, so it is built earlier and destroyed later.
    AutoreleasePool pool;
    EventDispatcher dispatcher;
    std::vector<std::string> calls;
    Touch finger;
};

using Calls = std::vector<std::string>;

TEST_F(EventDispatcherTest, FixedPrioritiesLowestFirstThenRegistrationOrder)
{
    // Registered out of order on purpose: neither registration order nor its reverse gives the
    // expected log. Sorting yields -5, 0, 1, 1, 3, and the two at 1 keep the order they were added
    // in.
    keyListener("p3", 3);
    keyListener("p1-first", 1);
    keyListener("n5", -5);
    keyListener("p1-second", 1);
    keyListener("p0", 0);
    pressKey();
    EXPECT_EQ(calls, (Calls{"n5", "p0", "p1-first", "p1-second", "p3"}));
}

TEST_F(EventDispatcherTest, StoppedPropagationEndsTheDispatch)
{
    auto* stopper = EventListenerKeyboard::create();
    stopper->onKeyPressed = [this](EventKeyboard::KeyCode, Event* event) {
        calls.push_back("stopper");
        event->stopPropagation();
    };
    keyListener("before", 1);
    // Priority 2 puts the stopper between the two others, which shows that listeners already
    // called are unaffected and only those still waiting are cut off.
    dispatcher.addEventListenerWithFixedPriority(stopper, 2);
    keyListener("after", 3);
    pressKey();
    EXPECT_EQ(calls, (Calls{"before", "stopper"}));
}

TEST_F(EventDispatcherTest, DisabledListenersAndOtherEventKindsReceiveNothing)
{
    keyListener("disabled", 1)->setEnabled(false);
    keyListener("enabled", 2);
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseDown = [this](EventMouse*) { calls.push_back("mouse"); };
    // Shares the lowest priority here, so a dispatcher that ignored the kind of event would log
    // "mouse" before "enabled".
    dispatcher.addEventListenerWithFixedPriority(mouse, 1);
    pressKey();
    EXPECT_EQ(calls, (Calls{"enabled"}));
}

TEST_F(EventDispatcherTest, KeyListenerGetsPressesAndReleasesWithTheirCodes)
{
    std::vector<std::pair<int, bool>> keys;
    auto* listener = EventListenerKeyboard::create();
    // These callbacks refer to a local of the test, so no key event may be dispatched once the
    // body has ended.
    listener->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) { keys.emplace_back(int(code), true); };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) { keys.emplace_back(int(code), false); };
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    EventKeyboard press(EventKeyboard::KeyCode::KEY_A, true);
    EventKeyboard release(EventKeyboard::KeyCode::KEY_ENTER, false);
    dispatcher.dispatchEvent(&press);
    dispatcher.dispatchEvent(&release);
    // Pins the numeric values of KEY_A and KEY_ENTER, so renumbering the enumeration fails here.
    EXPECT_EQ(keys, (std::vector<std::pair<int, bool>>{{124, true}, {164, false}}));
}

TEST_F(EventDispatcherTest, ListenersAreRetainedWhileRegistered)
{
    auto* listener = keyListener("kept", 1);
    listener->retain(); // to watch the count
    pool.clear();
    // With the pool emptied, the two references left are the dispatcher's and the one taken above.
    EXPECT_EQ(listener->getReferenceCount(), 2u);
    EXPECT_TRUE(listener->isRegistered());
    dispatcher.removeEventListener(listener);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    listener->release();
}

TEST_F(EventDispatcherTest, RemovalInsideACallbackTakesEffectAfterTheDispatch)
{
    auto* later = keyListener("later", 3);
    auto* remover = EventListenerKeyboard::create();
    remover->onKeyPressed = [&, remover](EventKeyboard::KeyCode, Event*) {
        calls.push_back("remover");
        dispatcher.removeEventListener(remover);
        // This listener is still waiting for its turn at priority 3. It must be skipped in the
        // running dispatch, as the log shows; only the release of removed listeners is put off.
        dispatcher.removeEventListener(later);
        // The dispatcher holds on to it until the dispatch is over.
        EXPECT_EQ(remover->getReferenceCount(), 2u);
        // Priority 0 comes before the remover's 2, so the new listener's place in the order has
        // already passed. It is first heard at the second key press.
        keyListener("added", 0);
    };
    dispatcher.addEventListenerWithFixedPriority(remover, 2);
    // These references keep both objects alive after their removal, so that their counts can still
    // be read.
    remover->retain();
    later->retain();
    pool.clear();

    pressKey();
    EXPECT_EQ(calls, (Calls{"remover"}));
    EXPECT_EQ(remover->getReferenceCount(), 1u);
    EXPECT_EQ(later->getReferenceCount(), 1u);
    remover->release();
    later->release();

    calls.clear();
    pressKey();
    EXPECT_EQ(calls, (Calls{"added"}));
}

TEST_F(EventDispatcherTest, OnlyClaimedTouchesMoveAndEnd)
{
    touchListener("claims", 1, true, false);
    // The decliner sits between two claimers, so the log shows that claims are kept per listener
    // and that one refusal does not end the touch for those after it.
    touchListener("declines", 2, false, false);
    touchListener("claims-too", 3, true, false);
    touch(EventTouch::EventCode::BEGAN);
    touch(EventTouch::EventCode::MOVED);
    touch(EventTouch::EventCode::ENDED);
    EXPECT_EQ(calls, (Calls{"claims began", "declines began", "claims-too began", "claims moved", "claims-too moved",
                            "claims ended", "claims-too ended"}));
}

TEST_F(EventDispatcherTest, SwallowingClaimStopsLaterListeners)
{
    // Swallowing needs a claim: this listener declines, so BEGAN still travels on to the next one.
    // That one claims and swallows, and "behind", never having seen BEGAN, gets no later phase
    // either.
    touchListener("declining-swallower", 1, false, true);
    touchListener("swallower", 2, true, true);
    touchListener("behind", 3, true, false);
    touch(EventTouch::EventCode::BEGAN);
    touch(EventTouch::EventCode::MOVED);
    touch(EventTouch::EventCode::ENDED);
    EXPECT_EQ(calls, (Calls{"declining-swallower began", "swallower began", "swallower moved", "swallower ended"}));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringATouchHearsNoMore)
{
    auto* listener = touchListener("removed", 1, true, false);
    touch(EventTouch::EventCode::BEGAN);
    // The pool still holds the listener, so a claim left behind would show up in the log as
    // "removed moved".
    dispatcher.removeEventListener(listener);
    touch(EventTouch::EventCode::MOVED);
    touch(EventTouch::EventCode::ENDED);
    EXPECT_EQ(calls, (Calls{"removed began"}));
}

TEST_F(EventDispatcherTest, AccelerationReachesItsListener)
{
    double seenX = 0.0;
    auto* listener = EventListenerAcceleration::create([&](Acceleration* a, Event*) { seenX = a->x; });
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    Acceleration reading;
    reading.x = 0.5;
    EventAcceleration event(reading);
    dispatcher.dispatchEvent(&event);
    EXPECT_EQ(seenX, 0.5);
}

TEST(Touch, LocationsInBothOriginsWithPreviousAndStart)
{
    Touch touch;
    // Three calls are needed to tell the locations apart: the first fixes the start, and each
    // later one turns the current location into the previous one.
    touch.setTouchInfo(3, Vec2(100, 40), 640);
    touch.setTouchInfo(3, Vec2(110, 50), 640);
    touch.setTouchInfo(3, Vec2(130, 90), 640);
    EXPECT_EQ(touch.getID(), 3);
    EXPECT_EQ(touch.getLocationInView(), Vec2(130, 90));
    // The view's y runs down from the top, the other one up from the bottom: 640 - 90 = 550, and
    // likewise 590 and 600 below.
    EXPECT_EQ(touch.getLocation(), Vec2(130, 550));
    EXPECT_EQ(touch.getPreviousLocationInView(), Vec2(110, 50));
    EXPECT_EQ(touch.getPreviousLocation(), Vec2(110, 590));
    EXPECT_EQ(touch.getStartLocationInView(), Vec2(100, 40));
    EXPECT_EQ(touch.getStartLocation(), Vec2(100, 600));
    // The delta uses the bottom-left origin: 130 - 110 = 20 and 550 - 590 = -40, though y grew by
    // 40 in the view.
    EXPECT_EQ(touch.getDelta(), Vec2(20, -40));
}

} // namespace
