#pragma once

#include "core/VxLineRate.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

// The 3D world's pair filter. Two objects may touch when each one's group
// meets the other's mask. An object whose mask carries the bit 8 (a body or
// sensor that meets only one asset's entities, or only level paths) filters
// further by its component's affected value A: a body of a physics component
// passes only when its entity's asset has the id A, a level path shape only
// when A is the level-path code -5; other objects pass.
//
// The world keeps at most kMaxPairs overlapping pairs: each pair grows a
// contact manifold and a collision algorithm (about a kilobyte) and its
// contacts are solved every step, so bodies piled at one place (a spawner
// that drops every new crate at the same point) would otherwise grow with
// the square of their number. Past it a new pair is refused, with one line
// a second at most, until pairs end.
class VxOverlapFilterCallback : public btOverlapFilterCallback {
public:
    // The bit of a mask that marks the filtering side.
    static constexpr int kFilterByAssetBit = 8;
    // The affected value that stands for level paths.
    static constexpr int kAffectsPaths = -5;
    // 20,000 pairs: about 20 MB with their manifolds, and a step that
    // solves them in a few hundredths of a second; the 3,000 moving bodies
    // the world takes (VxDiscreteDynamicsWorld::kMaxMovingBodies), resting on
    // a ground and on each other, hold a few pairs a body.
    static constexpr int kMaxPairs = 20000;

    // The cache whose pairs are counted (none: no bound).
    void setPairCache(const btOverlappingPairCache* pairs) { pairs_ = pairs; }

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    bool admitPair() const;

    const btOverlappingPairCache* pairs_ = nullptr;
    // Refused pairs, told once a second at most.
    mutable VxLineRate refusals_;
};
