#pragma once

#include "behaviours/world2d/VxBehaviourComponent.h"

#include <memory>

class VxPAnimationObject;
class VxPObjectAsset;
class VxSound;

// A slide of a 2D world object while the action button is held
// ("kEventButton"): the body's first fixture takes the "Collision Shape"
// and the slide layer shows over the object, until the release or the
// object's death. A press while another behaviour holds the object (it is
// not movable) starts the slide at the first update at which the object is
// free, if the button is still held. The object's own visibility is left
// alone. The enabled flag means sliding.
class VxComponentSlide : public VxBehaviourComponent {
public:
    // Binds "kEventButton"; takes the sound.
    void setModel(std::shared_ptr<VxModelComponent> model) override;
    // Builds the slide layer as a hidden child of the object.
    void setAsset(VxPObjectAsset* asset) override;
    // Dying or removed: the slide ends where it is.
    void stateChanged() override;
    void update(float dt) override;

    void startSlide(engine::Node* control);
    void stopSlide(engine::Node* control);

    bool isHeld() const { return held_; }
    VxPAnimationObject* slideAnimation() const { return slideAnimation_; }

private:
    VxPAnimationObject* slideAnimation_ = nullptr;
    bool held_ = false;
    VxSound* slideSound_ = nullptr;
    // The body's first fixture is the slide's.
    bool fixtureReplaced_ = false;
};
