/*
 * Runs the two timed effects of a world screen as countdowns. Starting an effect stores its
 * duration, and update turns the time left into an opacity or an offset before taking the frame's
 * time off. The nodes are borrowed and may be null, in which case the countdowns still run.
 */
#include "player/world2d/VxPScreenEffects.h"

#include "core/VxLog.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "player/interface/VxSolidColorSprite.h"
#include "player/world2d/VxNoise.h"

#include <algorithm>
#include <cstdint>

namespace {

// The flash sprite overlaps the window on every side.
constexpr float kFlashScale = 1.2f;
// The farthest a full-strength shake moves the screen, per unit of noise.
constexpr double kShakeStrength = 70.0;

} // namespace

engine::Sprite* VxPScreenEffects::attach(engine::Node* screen)
{
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Sprite* sprite = createSolidColorSprite(
        engine::Size(window.width * kFlashScale, window.height * kFlashScale), 255, 255, 255, 255);
    if (sprite != nullptr) {
        sprite->setPosition(window.width * 0.5f, window.height * 0.5f);
        sprite->setOpacity(0);
        if (screen != nullptr) {
            screen->addChild(sprite);
        }
    }
    attach(screen, sprite);
    return sprite;
}

void VxPScreenEffects::attach(engine::Node* screen, engine::Node* flashSprite)
{
    m_screen = screen;
    m_flashSprite = flashSprite;
}

void VxPScreenEffects::flash(float duration)
{
    log("[VxPScreenScene] - flash: %f", duration);
    m_flashRemaining = duration;
    m_flashDuration = duration;
    if (duration == 0.0f && m_flashSprite != nullptr) {
        m_flashSprite->setOpacity(0);
    }
}

void VxPScreenEffects::shake(float duration)
{
    log("[VxPScreenScene] - shake: %f", duration);
    m_shakeTime = duration;
    if (duration == 0.0f && m_screen != nullptr) {
        m_screen->setPosition(0.0f, 0.0f);
    }
}

void VxPScreenEffects::update(float dt)
{
    // The second test keeps the division below from a zero duration.
    if (m_flashRemaining > 0.0f && m_flashDuration > 0.0f) {
        if (m_flashSprite != nullptr) {
            // With 0.5 of 2 seconds left this is 0.25 * 255 = 63.75, cut to 63. The time is taken
            // off afterwards, so the first frame shows the full 255.
            const int opacity = static_cast<int>(m_flashRemaining / m_flashDuration * 255.0f);
            m_flashSprite->setOpacity(static_cast<std::uint8_t>(opacity));
        }
        m_flashRemaining -= dt;
    } else if (m_flashSprite != nullptr) {
        m_flashSprite->setOpacity(0);
    }

    if (m_shakeTime > 0.0f) {
        // With 3 seconds left the amplitude is 1, and with 0.25 left it is 0.25, so the shake dies
        // down smoothly.
        const double amplitude = std::min(m_shakeTime, 1.0f);
        // The two axes read the same noise 50 * 16 = 800 units apart, so they do not move in step.
        const double x = noise1((m_shakeTime + 200.0f) * 16.0f) * kShakeStrength * amplitude;
        const double y = noise1((m_shakeTime + 150.0f) * 16.0f) * kShakeStrength * amplitude;
        if (m_screen != nullptr) {
            m_screen->setPosition(static_cast<float>(x), static_cast<float>(y));
        }
        m_shakeTime -= dt;
    }
}
