#pragma once

#include "engine/base/Color4F.h"
#include "engine/math/Vec3.h"

namespace engine {

// One live particle of a technique, in the particle system node's own space.
struct PUParticle {
    Vec3 position;
    Vec3 velocity;
    Color4F colour = Color4F(1, 1, 1, 1);
    // The colour it was emitted with (what a multiplying colour affector scales).
    Color4F emittedColour = Color4F(1, 1, 1, 1);
    float width = 1.0f;
    float height = 1.0f;
    // Radians, and radians per second.
    float rotation = 0.0f;
    float rotationSpeed = 0.0f;
    bool rotationSet = false;
    float age = 0.0f;
    float timeToLive = 1.0f;
};

} // namespace engine
