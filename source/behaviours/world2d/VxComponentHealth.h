#pragma once

#include "behaviours/world2d/VxBehaviourComponent.h"

#include <cstdint>
#include <functional>
#include <memory>

class VxPAnimationObject;
class VxPObjectAsset;

// The health of a 2D world object: what a contact's damage reaches (world
// objects find it among their components, VxPObject::healthComponent). A
// counted hit shows the damage layer as the object's current visual (keyed
// visual 0, until the layer's end) and plays the damage sound at the next
// update; the hit that takes the last health starts the death countdown
// ("Death Delay"), after which the object is marked to die. Hits within the
// delay of the previous counted hit are ignored, and so is every hit once
// no health is left.
class VxComponentHealth : public VxBehaviourComponent {
public:
    // A steady clock in ticks of 100 ns.
    using TickClock = std::function<std::int64_t()>;
    // Replaces the clock that hits are timed with (a test's own); null puts
    // the steady clock back.
    static void setTickClock(TickClock clock);

    // Takes "Health" (at least 1) and "Lives".
    void setModel(std::shared_ptr<VxModelComponent> model) override;
    // Builds the damage layer, which takes itself away at its end.
    void setAsset(VxPObjectAsset* asset) override;
    // Dying: the damage layer goes.
    void stateChanged() override;
    // Runs the death countdown, or shows and sounds a counted hit.
    void update(float dt) override;

    // Takes the damage unless no health is left or the previous counted
    // hit's delay (in seconds; one that is not a number or below 0 counts as
    // 0) has not passed; answers whether it was taken.
    virtual bool takeDamage(std::int32_t amount, float delay);

    std::int32_t health() const { return health_; }
    std::int32_t lives() const { return lives_; }
    bool isDying() const { return dying_; }
    float deathCountdown() const { return deathCountdown_; }
    VxPAnimationObject* damageAnimation() const { return damageAnimation_; }

private:
    void hideDamage();

    VxPAnimationObject* damageAnimation_ = nullptr;
    std::int32_t health_ = 0;
    std::int32_t lives_ = 0;
    bool dying_ = false;
    bool damagePending_ = false;
    float deathCountdown_ = 0.0f;
    std::int64_t nextDamageTime_ = 0;
};
