#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <memory>
#include <string>

class VxModel;
class VxModelObjectEventObserver;
class VxPScreenUi;

// An invisible node of a screen that watches for one condition, named by
// its model's "Event Type": the running 3D scene's or 2D world's game over,
// the n-th showing of the current interface screen, the last level section
// of a world, a score reaching a limit, or a delay running out. When it holds, the
// observer opens the model its output port is connected to through the
// current interface screen (in a 2D world, the world's head-up display),
// after that screen's close animation. It fires at most once, and checks
// only while there is a destination and a current interface screen.
class VxPObjectEventObserver : public engine::Node {
public:
    // A watching observer of the model, autoreleased.
    static VxPObjectEventObserver* create(const std::shared_ptr<VxModelObjectEventObserver>& model);
    ~VxPObjectEventObserver() override;

    // Keeps the model and starts the delay from its "Time".
    virtual void setModel(const std::shared_ptr<VxModelObjectEventObserver>& model);
    // One check of the condition; fires when it holds.
    void update(float dt) override;

    // Whether the observer still watches.
    bool isActive() const { return m_active; }
    // Seconds left of the delay.
    float timeLeft() const { return m_timeLeft; }
    const std::shared_ptr<VxModelObjectEventObserver>& model() const { return m_model; }

    // Whether a screen shown `count` times before asks for a review, at
    // every "Plays Before Redirect"-th showing: never for a value below 1.
    static bool reviewDue(std::int32_t count, float playsBeforeRedirect);

private:
    VxPObjectEventObserver() = default;

    // The model the port's first connection belongs to, or empty.
    std::shared_ptr<VxModel> destination() const;
    // Whether the destination is the last level section of its parent in
    // the store's order.
    static bool isLastSection(std::uint32_t destinationId);
    // The interface screen the observer checks and fires through: the
    // navigation controller's, or while a 2D world runs without one, the
    // world's own (its head-up display); null when there is none.
    static VxPScreenUi* interfaceScreen();
    // Checks the condition of the event type against that screen; true when
    // it fires.
    bool check(float dt, VxPScreenUi& screen);

    std::shared_ptr<VxModelObjectEventObserver> m_model;
    bool m_active = true;
    float m_timeLeft = 0.0f;
};
