#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

// The 3D world's pair filter: two objects may touch when each one's group
// meets the other's mask. (Objects whose mask carries the bit 8 will further
// filter by asset or by level path once the components that set it exist.)
class VxOverlapFilterCallback : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};
