#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

// The 3D world's pair filter. Two objects may touch when each one's group
// meets the other's mask. An object whose mask carries the bit 8 (a body or
// sensor that meets only one asset's entities, or only level paths) filters
// further by its component's affected value A: a body of a physics component
// passes only when its entity's asset has the id A, a level path shape only
// when A is the level-path code -5; other objects pass.
class VxOverlapFilterCallback : public btOverlapFilterCallback {
public:
    // The bit of a mask that marks the filtering side.
    static constexpr int kFilterByAssetBit = 8;
    // The affected value that stands for level paths.
    static constexpr int kAffectsPaths = -5;

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};
