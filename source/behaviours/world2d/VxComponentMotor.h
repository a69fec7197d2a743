#pragma once

#include "behaviours/world2d/VxBehaviourComponent.h"
#include "engine/math/Vec2.h"

#include <memory>

class VxPObjectAsset;

// A motor of a 2D world object: at every update it imposes its velocity on
// the body (an axis of 0 is left to the physics) and its angular velocity.
// Each press of the action button ("kEventButton") or each contact with a
// unit of the "Affected asset" ("kEventCollision") multiplies both by the
// multipliers, so the effect compounds. An object without a body is left
// alone.
class VxComponentMotor : public VxBehaviourComponent {
public:
    // Logs its end.
    ~VxComponentMotor() override;

    // Takes the velocities; binds "kEventButton" to every press.
    void setModel(std::shared_ptr<VxModelComponent> model) override;
    // Joins the object's contacts for "kEventCollision".
    void setAsset(VxPObjectAsset* asset) override;
    void update(float dt) override;

    void multiply();
    // A contact of the object (inside the physics step: it only multiplies).
    void onContact(VxPObjectAsset* self, VxPObjectAsset* other);

    const engine::Vec2& motorVelocity() const { return motorVelocity_; }
    float angularVelocity() const { return angularVelocity_; }

private:
    engine::Vec2 motorVelocity_;
    float angularVelocity_ = 0.0f;
};
