/*
 * Turns a drag into at most one direction code. A touch that begins inside the area records its
 * view position and tick count; each move then checks the time limit and the distance, and the
 * first one that is far enough clears the record and emits. A cleared record makes the remaining
 * moves of that touch do nothing until another touch begins. The clock is one replaceable function
 * shared by all the controls.
 */
#include "player/interface/VxPObjectSwipeControl.h"

#include "engine/event/Touch.h"
#include "models/objects/VxModelObjectSwipeControl.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxManipulatorArea.h"
#include "player/interface/VxObjectModelHolder.h"

#include <chrono>

namespace {

// Half a second in 100-nanosecond ticks.
constexpr std::int64_t kSwipeTimeout = 5000000;
constexpr float kSwipeDistance = 30.0f;

// The steady clock never runs backwards, so changing the system time cannot shorten or stretch a
// swipe's time limit.
std::int64_t steadyTicks()
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

VxPObjectSwipeControl::TickClock& tickClock()
{
    // Built on first use, so it is ready however early a control or setTickClock asks for it.
    static VxPObjectSwipeControl::TickClock clock = steadyTicks;
    return clock;
}

} // namespace

void VxPObjectSwipeControl::setTickClock(TickClock clock)
{
    // Calling an empty std::function throws, so steadyTicks takes its place.
    tickClock() = clock ? std::move(clock) : TickClock(steadyTicks);
}

VxPObjectSwipeControl::VxPObjectSwipeControl(const std::shared_ptr<VxModelObjectSwipeControl>& model)
{
    setModel(model);
    registerTouch(1);
}

VxPObjectSwipeControl* VxPObjectSwipeControl::create(const std::shared_ptr<VxModelObjectSwipeControl>& model)
{
    auto* control = new VxPObjectSwipeControl(model);
    control->autorelease();
    return control;
}

void VxPObjectSwipeControl::setModel(const std::shared_ptr<VxModelObjectSwipeControl>& model)
{
    m_model = model;
    if (m_model) {
        setPosition(m_model->positionAt(0.0f, 0));
        setUserObject(new VxObjectModelHolder(std::shared_ptr<VxModelObject>(m_model)));
    } else {
        setPosition(engine::Vec2::ZERO);
        setUserObject(nullptr);
    }
}

bool VxPObjectSwipeControl::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!m_model || !touchInArea(*this, *m_model, *touch)) {
        return false;
    }
    m_swipeStart = touch->getLocationInView();
    m_swipeStartTime = tickClock()();
    return true;
}

void VxPObjectSwipeControl::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (m_swipeStart.x == 0.0f || m_swipeStart.y == 0.0f) {
        return;
    }
    // Time is checked before distance: a move that arrives 5000000 ticks or more after the start
    // ends the swipe, however far it went.
    if (tickClock()() - m_swipeStartTime >= kSwipeTimeout) {
        endSwipe();
        return;
    }
    // View y grows downwards: a positive d.y is a swipe down.
    const engine::Vec2 d = touch->getLocationInView() - m_swipeStart;
    int code = 0;
    // The limit is strict and x goes first: d = (31, -80) gives 14 and not 15, while d = (30, 0)
    // gives no code and leaves the swipe open for the next move.
    if (d.x > kSwipeDistance) {
        code = 14;
    } else if (d.x < -kSwipeDistance) {
        code = 13;
    } else if (d.y > kSwipeDistance) {
        code = 16;
    } else if (d.y < -kSwipeDistance) {
        code = 15;
    } else {
        return;
    }
    // Cleared before the emit, so whatever the action sets off already finds this swipe finished.
    endSwipe();
    VxPInputController::getInstance()->emitAction(this, code, 0);
}

void VxPObjectSwipeControl::onTouchEnded(engine::Touch*, engine::Event*)
{
    endSwipe();
}

void VxPObjectSwipeControl::endSwipe()
{
    m_swipeStart = engine::Vec2::ZERO;
    m_swipeStartTime = 0;
}
