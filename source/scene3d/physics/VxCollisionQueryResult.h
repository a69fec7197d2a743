#pragma once

#include <LinearMath/btVector3.h>

#include <vector>

class VxComponent;

// One entry of a query's lists: the physics component of a body or the
// collision component of a sensor, and the hit point of a segment (zero for
// sphere queries).
struct VxCollisionQueryHit {
    VxComponent* component = nullptr;
    btVector3 point{0.0f, 0.0f, 0.0f};
};

// What a list query found, in the world's report order (an object touched at
// several points is listed once per point): bodies of physics components and
// sensors of collision components. Objects of neither (the ground, level
// paths) are left out.
struct VxCollisionQueryResult {
    std::vector<VxCollisionQueryHit> bodies;
    std::vector<VxCollisionQueryHit> sensors;
};
