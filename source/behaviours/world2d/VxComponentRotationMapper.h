#pragma once

#include "behaviours/world2d/VxBehaviourComponent.h"

#include <memory>

class VxPAnimationObject;
class VxPObjectAsset;

// Shows the frame of an animation that matches the body's angle (keyed
// visual 3): the animation's frames, one per 1/30 s of its duration, cover
// one full turn. It starts showing at its first update with a time step,
// never on a spawner template, and stops when the object dies. Its reset
// turns the object's node back to 0 degrees, so the frames stand in for the
// rotation. The enabled flag means showing.
class VxComponentRotationMapper : public VxBehaviourComponent {
public:
    // Builds the layer, hidden and stopped: the angle sets its frame.
    void setAsset(VxPObjectAsset* asset) override;
    // Dying: stops showing.
    void stateChanged() override;
    void update(float dt) override;
    // The object's rotation becomes 0.
    void reset() override;
    // Shows (visual 3) or stops showing the layer, on a change only.
    void setEnabled(bool enabled) override;

    // The frame of an angle in degrees among that many frames (clockwise
    // and counter-clockwise alike cover the turn); 0 for an angle that is
    // not a number or no frames.
    static int frameForAngle(float degrees, int frames);

    VxPAnimationObject* rotationAnimation() const { return rotationAnimation_; }
    // The frame shown last; -1 before the first.
    int shownFrame() const { return shownFrame_; }

private:
    VxPAnimationObject* rotationAnimation_ = nullptr;
    bool firstUpdate_ = true;
    int shownFrame_ = -1;
};
