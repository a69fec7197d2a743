#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "player/interface/VxPObjectTouchHandler.h"

#include <cstdint>
#include <functional>
#include <memory>

class VxModelObjectSwipeControl;

// An on-screen swipe area. A touch that begins inside it (100 units times
// the model's scale, centred on the node) and travels more than 30 view
// units within half a second emits one swipe code through the input
// controller: 13 left, 14 right, 15 up, 16 down, horizontal first. Without a
// model it ignores touches.
class VxPObjectSwipeControl : public engine::Node, public VxPObjectTouchHandler {
public:
    // The count of 100-nanosecond ticks of a clock.
    using TickClock = std::function<std::int64_t()>;

    // A swipe control on the model (which may be empty), listening for
    // touches, autoreleased.
    static VxPObjectSwipeControl* create(const std::shared_ptr<VxModelObjectSwipeControl>& model);

    // With a model: placed at the model's position and holding the model as
    // its user object; without one: at (0, 0) with no user object.
    void setModel(const std::shared_ptr<VxModelObjectSwipeControl>& model);
    const std::shared_ptr<VxModelObjectSwipeControl>& model() const { return m_model; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // (0, 0) when no swipe is in progress.
    const engine::Vec2& swipeStart() const { return m_swipeStart; }
    std::int64_t swipeStartTime() const { return m_swipeStartTime; }

    // Replaces the clock every swipe control reads (tests step it by hand);
    // an empty one restores the steady clock.
    static void setTickClock(TickClock clock);

private:
    explicit VxPObjectSwipeControl(const std::shared_ptr<VxModelObjectSwipeControl>& model);

    void endSwipe();

    std::shared_ptr<VxModelObjectSwipeControl> m_model;
    engine::Vec2 m_swipeStart;
    std::int64_t m_swipeStartTime = 0;
};
