/*
 * Drives one held sound from on/off signals. The signals only set a play request or a stop
 * countdown; the update carries them out, so quick changes between two updates settle into the
 * last one. Overlapping one-shot sounds bypass this state and are started at once.
 */
#include "behaviours/action/VxComponentSound.h"

#include "core/VxModelCast.h"
#include "core/attributes/VxBaseAttribute.h"
#include "models/components/VxModelComponentSound.h"
#include "player/sound/VxSound.h"

namespace {

constexpr std::int32_t kWorldSounds = 1;

} // namespace

VxComponentSound::~VxComponentSound()
{
    // The pointer is copied first because the release callback sets sound_ to null.
    VxSound* held = sound_;
    if (held != nullptr) {
        VxSound::destroy(held);
    }
    sound_ = nullptr;
}

void VxComponentSound::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    if (port == nullptr || port->name() != "Enable") {
        return;
    }
    if (!value) {
        if (sound_ != nullptr) {
            // Updates take this to 2, 1 and then 0, where the sound stops. A play request still
            // waiting is dropped with it.
            stopCountdown_ = 3;
            playRequested_ = false;
        }
        return;
    }
    const auto model = modelCast<VxModelComponentSound>(this->model());
    const std::shared_ptr<VxModelSound> soundModel = model ? model->sound() : nullptr;
    if (!soundModel) {
        return;
    }
    const bool looped = boolSetting("Looped");
    if (boolSetting("Overlapping") && !looped) {
        VxSound::playAndRelease(soundModel, kWorldSounds, false, false);
        return;
    }
    if (sound_ == nullptr) {
        sound_ = new VxSound(soundModel, kWorldSounds);
        // The sound can be released from elsewhere; clearing the pointer here makes the update
        // skip it and the next true create a new one.
        sound_->setReleaseCallback([this]() { sound_ = nullptr; });
    }
    playRequested_ = true;
    // -1 means that no stop is pending, which cancels a countdown already under way.
    stopCountdown_ = -1;
}

void VxComponentSound::update(float)
{
    if (sound_ == nullptr) {
        return;
    }
    const bool looped = boolSetting("Looped");
    // A running countdown comes before a play request; the two do not stay set together, since
    // each signal clears the other.
    if (stopCountdown_ >= 0) {
        --stopCountdown_;
        if (stopCountdown_ == 0) {
            stopCountdown_ = -1;
            playRequested_ = false;
            if (looped) {
                sound_->pause();
                pausedByComponent_ = true;
            } else {
                sound_->stop();
            }
        }
    } else if (playRequested_) {
        playRequested_ = false;
        stopCountdown_ = -1;
        // Resuming applies only to a pause made by this component on a loop; otherwise the sound
        // is played anew.
        if (pausedByComponent_ && looped) {
            sound_->resume();
            pausedByComponent_ = false;
        } else {
            sound_->play(looped, false);
        }
    }
}
