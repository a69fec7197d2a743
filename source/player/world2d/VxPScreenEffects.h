#pragma once

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The world screen's flash and shake. The flash shows a white sprite over
// the whole window that fades linearly to nothing over its duration; the
// shake moves the screen by two noise curves, at full strength until its
// last second. The world screen owns one, gives it itself (and the flash
// sprite), forwards flash and shake to it and runs `update` once a frame
// after the physics and fixed steps. Main thread only.
class VxPScreenEffects {
public:
    // Makes the flash sprite (white, 1.2 times the window, centred on the
    // window, opacity 0), adds it to the screen and keeps both; returns the
    // sprite, null when it could not be made.
    engine::Sprite* attach(engine::Node* screen);
    // Keeps the node that shakes and the node whose opacity flashes; neither
    // is retained (both live in the screen's node tree). Either may be null.
    void attach(engine::Node* screen, engine::Node* flashSprite);

    // Logs the duration and starts a flash of that length; 0 hides the
    // flash at once.
    void flash(float duration);
    // Logs the duration and shakes for that long; 0 puts the screen back at
    // (0, 0).
    void shake(float duration);
    // The frame's flash, then its shake.
    void update(float dt);

    float flashRemaining() const { return m_flashRemaining; }
    float flashDuration() const { return m_flashDuration; }
    float shakeTime() const { return m_shakeTime; }
    engine::Node* flashSprite() const { return m_flashSprite; }

private:
    engine::Node* m_screen = nullptr;
    engine::Node* m_flashSprite = nullptr;
    float m_shakeTime = 0.0f;
    float m_flashRemaining = 0.0f;
    float m_flashDuration = 0.0f;
};
