#pragma once

#include "behaviours/world2d/VxBehaviourComponent.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <memory>

class VxPAnimationObject;
class VxPObjectAsset;
class VxSound;

// An isometric jump of a 2D world object: the body stays where it is while
// the jump picture (keyed visual 2, with its own collision shape) and the
// object's overlays rise and fall above it. A bound control starts a jump;
// further presses during the jump start the further jumps of a sequence
// ("Jump Count"); "Continuous Jump" jumps again while the control is held.
// The picture's velocity starts at "Jump Velocity" and, once "Jump Timeout"
// has passed since the last jump, loses "Jump Gravity" per unit of jump
// time; the sequence ends when the picture is back down or "Jump Duration"
// has passed. The enabled flag means a jump is in progress.
class VxComponentIsoJump : public VxBehaviourComponent {
public:
    // Binds the "Event" control; takes the sounds.
    void setModel(std::shared_ptr<VxModelComponent> model) override;
    // Builds the ground layer (a child of the object, hidden) and the jump
    // picture (hidden, above the object's other layers).
    void setAsset(VxPObjectAsset* asset) override;
    // Dying or removed mid-jump: the object is lifted to where its picture
    // was (when the physics step is running, at the next update) and the
    // jump visuals go.
    void stateChanged() override;
    void update(float dt) override;

    // Starts a jump (or the next jump of the sequence); refused without a
    // picture of at least one frame, once the sequence has all its jumps,
    // or while the object dies or is removed.
    void startJump();
    // Lands: the jump visuals go, the object is free again and lands (a
    // player character) or goes idle.
    void endJump();
    void onControlPressed(engine::Node* control);
    void onControlReleased(engine::Node* control);

    bool isJumping() const { return jumping_; }
    bool isRising() const { return rising_; }
    std::int32_t jumpCount() const { return jumpCount_; }
    const engine::Vec2& jumpVelocity() const { return jumpVelocity_; }
    VxPAnimationObject* jumpAnimation() const { return jumpAnimation_; }
    VxPAnimationObject* groundAnimation() const { return groundAnimation_; }
    // The frame a synchronised picture was given last; -1 before the first.
    int shownFrame() const { return shownFrame_; }
    // The frame a synchronised picture shows for the picture's vertical
    // velocity: 0 rising at full speed, half the frames at the top, the
    // last frame falling at full speed; 0 for a zero "Jump Velocity" or a
    // velocity that is not a number.
    static int synchronisedFrame(float startVelocity, float velocity, int frames);

private:
    // Removes visual 2 once per jump of the sequence.
    void removeJumpVisuals();
    // Moves the body up by the height (in pixels) and the node with it.
    void lift(float height);

    VxPAnimationObject* groundAnimation_ = nullptr;
    VxPAnimationObject* jumpAnimation_ = nullptr;
    bool jumping_ = false;
    bool held_ = false;
    bool rising_ = false;
    float elapsed_ = 0.0f;
    float sinceStart_ = 0.0f;
    bool jumpRequested_ = false;
    std::int32_t jumpCount_ = 0;
    engine::Vec2 jumpVelocity_;
    VxSound* jumpSound_ = nullptr;
    VxSound* doubleJumpSound_ = nullptr;
    // A lift asked for while the physics step ran, in pixels.
    bool liftPending_ = false;
    float pendingLift_ = 0.0f;
    int shownFrame_ = -1;
};
