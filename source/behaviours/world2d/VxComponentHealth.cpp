/*
 * Keeps the health of an object and turns hits into sound, picture and death. takeDamage changes
 * only numbers and flags, and update acts on them later, so a hit that arrives during a contact
 * touches no visuals. setModel has to run before setAsset, which reads the damage animation from
 * the model. Once death is counting down, update does nothing else.
 */
#include "behaviours/world2d/VxComponentHealth.h"

#include "core/VxModelCast.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/resources/VxModelAnimation.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPObjectAsset.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
constexpr std::int64_t kTicksPerMillisecond = 10000;
// Far beyond any game's run, and far from overflowing when added to now.
constexpr double kLongestDelayMilliseconds = 1.0e12;

std::int64_t steadyTicks()
{
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

VxComponentHealth::TickClock& tickClock()
{
    // One clock serves all health components, so replacing it changes the timing of each of them.
    static VxComponentHealth::TickClock clock = steadyTicks;
    return clock;
}

// The delay cut to whole milliseconds, in ticks.
std::int64_t delayTicks(float delay)
{
    if (!std::isfinite(delay) || delay <= 0.0f)
        return 0;
    // 0.25 s becomes 250 ms and then 2,500,000 ticks, while 0.0005 s is cut to 0 and gives no
    // wait. The cap comes before the cast, since converting a double too large for the integer is
    // undefined.
    const double milliseconds = std::min(std::trunc(static_cast<double>(delay) * 1000.0), kLongestDelayMilliseconds);
    return static_cast<std::int64_t>(milliseconds) * kTicksPerMillisecond;
}

std::shared_ptr<VxModelComponentHealth> healthModel(const VxComponent& component)
{
    return modelKindCast<VxModelComponentHealth>(component.model());
}

} // namespace

void VxComponentHealth::setTickClock(TickClock clock)
{
    tickClock() = clock ? std::move(clock) : TickClock(steadyTicks);
}

void VxComponentHealth::setModel(std::shared_ptr<VxModelComponent> model)
{
    VxComponent::setModel(std::move(model));
    const auto health = healthModel(*this);
    if (!health)
        return;
    // A start at 0 would make takeDamage refuse every hit, and the object could never die from
    // damage.
    health_ = std::max(health->health(), 1);
    lives_ = health->lives();
}

void VxComponentHealth::setAsset(VxPObjectAsset* asset)
{
    VxComponent::setAsset(asset);
    const auto health = healthModel(*this);
    if (!health || !asset)
        return;
    damageAnimation_ = makeLayer(health->takingDamageAnimation(), true);
    if (damageAnimation_) {
        // The layer retains itself while it runs this.
        damageAnimation_->setLoopCallback([this] { hideDamage(); });
    }
}

// Needs both the object and the layer. The loop callback exists only with them, and stateChanged
// tests for them first.
void VxComponentHealth::hideDamage()
{
    asset()->removeStateVisual(VxPObjectAsset::kVisualDamage, damageAnimation_, nullptr);
    damageAnimation_->setVisible(false);
}

bool VxComponentHealth::takeDamage(std::int32_t amount, float delay)
{
    const std::int64_t now = tickClock()();
    // A hit exactly at nextDamageTime_ counts. A refused hit does not extend the wait.
    if (health_ <= 0 || now < nextDamageTime_)
        return false;
    // Worked out in 64 bits so that the subtraction cannot overflow. Health 3 with damage 5 gives
    // -2, which is clamped to 0.
    const std::int64_t left = static_cast<std::int64_t>(health_) - amount;
    health_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<std::int32_t>::max()));
    const std::int64_t wait = delayTicks(delay);
    // The sum stops at the largest value instead of wrapping round to a time already past.
    nextDamageTime_ =
        now > std::numeric_limits<std::int64_t>::max() - wait ? std::numeric_limits<std::int64_t>::max() : now + wait;
    if (health_ > 0) {
        damagePending_ = true;
    } else if (!dying_) {
        const auto health = healthModel(*this);
        const float deathDelay = health ? health->deathDelay() : 0.0f;
        dying_ = true;
        // A countdown that is not a number would never compare as 0 or less, and the object would
        // never be marked to die.
        deathCountdown_ = std::isnan(deathDelay) ? 0.0f : deathDelay;
    }
    return true;
}

void VxComponentHealth::update(float dt)
{
    VxPObjectAsset* object = asset();
    if (!object)
        return;
    if (dying_) {
        // Subtracted before the test, so a death delay of 0 takes effect at the first update after
        // the hit.
        deathCountdown_ -= dt;
        if (deathCountdown_ <= 0.0f) {
            object->markForDeath();
            dying_ = false;
        }
        return;
    }
    if (!damagePending_)
        return;
    // Several hits counted between two updates share one sound and one showing of the layer.
    damagePending_ = false;
    const auto health = healthModel(*this);
    if (health)
        VxSound::playAndRelease(health->takingDamageSound(), kWorldSounds, false, false);
    if (damageAnimation_) {
        // Added anew, the layer becomes the current visual while it plays.
        damageAnimation_->restart();
        object->removeStateVisual(VxPObjectAsset::kVisualDamage, damageAnimation_, nullptr);
        object->addStateVisual(VxPObjectAsset::kVisualDamage, damageAnimation_, nullptr);
    }
}

void VxComponentHealth::stateChanged()
{
    VxPObjectAsset* object = asset();
    if (object && object->state() == VxPObject::kStateDying && damageAnimation_)
        hideDamage();
}
