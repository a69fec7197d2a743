#pragma once

#include "behaviours/action/VxActionComponent.h"

// Moves the owning entity toward the target entity received on "Target",
// one step per update: the entity advances by its velocity times "Speed",
// then the velocity turns toward the unit direction to the target by the
// lerp factor "Magnitude". A new target restarts the velocity at (r, 0.5, 0),
// r a random draw in [-1, 1]; any bool input switches the movement on or
// off. A target that goes away stops the movement.
class VxComponentAttraction : public VxActionComponent {
public:
    ~VxComponentAttraction() override;

    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;
    void receiveEntity(VxComponent* sender, VxBaseAttribute* port, VxEntityCc* value) override;
    void update(float dt) override;

    VxEntityCc* target() const { return target_; }
    const engine::Vec3& velocity() const { return velocity_; }

private:
    void forgetTarget();

    VxEntityCc* target_ = nullptr;
    engine::Vec3 velocity_;
    bool attracting_ = true;
};
