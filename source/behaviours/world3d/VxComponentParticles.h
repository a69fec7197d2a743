#pragma once

#include "components/VxGraphComponent.h"

namespace engine {
class PUParticleSystem3D;
}

// Puts its model's particle effect on its entity, started at once (placed
// at "Position" × 50, scaled by "Scale" × 50); "Enabled" starts or stops
// it (stopped, the live particles finish their life). When the engine
// cannot make the effect (its file missing, refused or without a technique
// it can draw) the component ignores its signals. Without an owning entity
// it does nothing.
class VxComponentParticles : public VxGraphComponent {
public:
    void setCompound(VxCompound* compound) override;
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;

    engine::PUParticleSystem3D* particleSystem() const { return particleSystem_; }

private:
    // Held by the entity as its child.
    engine::PUParticleSystem3D* particleSystem_ = nullptr;
};
