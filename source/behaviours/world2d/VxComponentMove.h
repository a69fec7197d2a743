#pragma once

#include "behaviours/world2d/VxBehaviourComponent.h"
#include "engine/math/Vec2.h"

#include <memory>

class VxModelPolygon;
class VxPAnimationObject;
class VxPObjectAsset;
class VxSound;

// A velocity change of a 2D world object, held while it is active, with its
// own look and collision shape (keyed visual 4). A bound control, a contact
// of the object ("kEventCollision", filtered by "Affected asset") or the
// start of the level ("kEventStart") asks for it; the object's next update
// starts it once no jump of the object is in progress, stopping the other
// moves of the object first when a control or contact asked. While active it
// imposes its velocity on the body at every update; a release, its
// "Timeout", another move or the object's death ends it. The enabled flag
// means active.
class VxComponentMove : public VxBehaviourComponent {
public:
    // Binds the "Event" control; takes the velocity operation and the sound.
    void setModel(std::shared_ptr<VxModelComponent> model) override;
    // Builds the animation layer; joins the object's contacts for
    // "kEventCollision"; "kEventStart" asks to start at the first update.
    void setAsset(VxPObjectAsset* asset) override;
    // Dying while active: off at once, visual 4 gone, movable again.
    void stateChanged() override;
    void update(float dt) override;
    // setActive (enabled, false).
    void setEnabled(bool enabled) override;

    // Switches the move on or off (nothing for no change, or while the
    // object dies or is removed). On: "Forced Switch Button" toggles the
    // switch states, the sound plays, the object is held (not movable), the
    // timeout starts, visual 4 is added, and the velocity is computed with
    // applyVelocity (keep). Off: visual 4 goes, the object is free again.
    void setActive(bool active, bool keep);
    // Takes the body's velocities, then, unless keep, applies the model's
    // non-empty axes to them by the operation (set, add, multiply). Without
    // a body: keep stores zeros, set and add store the model's axes.
    void applyVelocity(bool keep);

    // The control callbacks: a press asks to start (or, on release
    // activation, nothing); a release asks to end an active move, or
    // cancels a start asked since the last update; with "Activate On
    // Release" a release asks to start.
    void onControlPressed(engine::Node* control);
    void onControlReleased(engine::Node* control);
    // A contact of the object (inside the physics step: it only asks): a
    // character or unit named by "Affected asset" (-1 any, -2 characters,
    // -3 units, else an asset model id) asks to start.
    void onContact(VxPObjectAsset* self, VxPObjectAsset* other);

    std::int32_t velocityOperation() const { return velocityOperation_; }
    const engine::Vec2& linearVelocity() const { return linearVelocity_; }
    float angularVelocity() const { return angularVelocity_; }
    bool isActivateRequested() const { return activateRequested_; }
    VxPAnimationObject* moveAnimation() const { return moveAnimation_; }

private:
    // Velocity operations.
    enum Operation : std::int32_t {
        kSet = 0,
        kAdd = 1,
        kMultiply = 2,
    };

    // Whether a jump of the object is in progress.
    bool objectJumps() const;
    // Takes visual 4 away and frees the object.
    void hideVisual();

    std::int32_t velocityOperation_ = kSet;
    VxPAnimationObject* moveAnimation_ = nullptr;
    float timeoutLeft_ = 0.0f;
    bool activateRequested_ = false;
    bool exclusiveRequested_ = false;
    bool deactivateRequested_ = false;
    engine::Vec2 linearVelocity_;
    float angularVelocity_ = 0.0f;
    VxSound* moveSound_ = nullptr;
    // The visual 4 entry that is shown while active.
    engine::Node* visualNode_ = nullptr;
    std::shared_ptr<VxModelPolygon> visualPolygon_;
};
