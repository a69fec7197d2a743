#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

#include <memory>

class VxModelScreenScene;
class VxPGameplaySettings;
class VxPScreenScene;

// The node that holds every object of a 2D world; its position is the scroll
// offset of the whole field. Each step it scrolls against the gameplay
// direction at the game speed, then keeps the target (the tracked centre of
// the characters) inside the follow frame. At each side of the frame the
// world model's edge rule decides whether the camera follows (0, and any
// unknown value), holds the characters back (1) or kills them (2). Main
// thread only.
class VxPGameFieldCamera : public engine::Node {
public:
    // Autoreleased; null when the node fails to initialise.
    static VxPGameFieldCamera* create();

    ~VxPGameFieldCamera() override;

    // Kept, not retained; the step does not read it.
    void setScene(VxPScreenScene* screen) { m_screen = screen; }
    VxPScreenScene* scene() const { return m_screen; }
    // Stores the world model, then resetFrame.
    void setModel(const std::shared_ptr<VxModelScreenScene>& model);
    const std::shared_ptr<VxModelScreenScene>& model() const { return m_worldModel; }

    // Without a world model nothing. Otherwise the frame becomes the model's
    // "Object Frame Rect" (fractions of the window) in window pixels, and the
    // last move and the target become (0, 0).
    void resetFrame();

    // A zero point leaves the previous target.
    void setTarget(const engine::Vec2& point);
    const engine::Vec2& target() const { return m_target; }
    // Stored for the world screen; the step does not read it.
    void setCharacterBounds(const engine::Rect& rect) { m_characterBounds = rect; }
    const engine::Rect& characterBounds() const { return m_characterBounds; }
    const engine::Rect& frameRect() const { return m_frameRect; }
    // The position before the last step minus the position after it.
    const engine::Vec2& lastMove() const { return m_lastMove; }
    // The share of the frame overshoot one step removes (1: all of it).
    void setSmoothing(float smoothing) { m_smoothing = smoothing; }
    float smoothing() const { return m_smoothing; }

    // The camera step; the world screen calls it once a frame with 1/60.
    void update(float dt) override;

protected:
    VxPGameFieldCamera();

private:
    engine::Vec2 m_target;
    engine::Rect m_characterBounds;
    engine::Rect m_frameRect;
    engine::Vec2 m_lastMove;
    VxPScreenScene* m_screen = nullptr;
    std::shared_ptr<VxModelScreenScene> m_worldModel;
    VxPGameplaySettings* m_gameplaySettings = nullptr;
    float m_smoothing = 1.0f;
};
