/*
 * Decides for each candidate pair whether Bullet's broadphase may keep it. The group and mask test
 * comes first; then, if a mask carries the asset bit, the component behind that object is found
 * through its VxBodyOwner and its affected value is held against the other object. Pairs that pass
 * these tests still go through admitPair, which applies the limit on the cache's size. Because
 * that limit comes last, the refusals it counts are only pairs the filters would have let in.
 */
#include "scene3d/physics/VxOverlapFilterCallback.h"

#include "behaviours/world3d/VxComponentCollision.h"
#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxBodyOwner.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>

namespace {

// The id of the asset of the entity whose physics component it is; false
// without one.
bool assetIdOf(const VxComponentPhysics3D* physics, std::int64_t* id)
{
    // The chain from component to entity to model to asset may break at any link; each step then
    // yields null, and *id is left unwritten.
    const VxEntityCc* entity = VxBodyOwner::entityOf(physics);
    const auto model = entity != nullptr ? modelCast<VxModelEntityAsset>(entity->model()) : nullptr;
    const std::shared_ptr<VxModelAsset> asset = model ? model->asset() : nullptr;
    if (!asset) {
        return false;
    }
    *id = asset->id();
    return true;
}

} // namespace

bool VxOverlapFilterCallback::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    if (proxy0 == nullptr || proxy1 == nullptr) {
        return false;
    }
    // Both directions must agree: with group 2 and mask 1 against group 1 and mask 4, 1 & 1
    // matches but 4 & 2 is 0, so the pair is refused.
    if ((proxy1->m_collisionFilterMask & proxy0->m_collisionFilterGroup) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
        return false;
    }
    const btBroadphaseProxy* filtering = nullptr;
    const btBroadphaseProxy* other = nullptr;
    // proxy0 is looked at first, so when both masks carry the bit its component's value decides.
    if ((proxy0->m_collisionFilterMask & kFilterByAssetBit) != 0) {
        filtering = proxy0;
        other = proxy1;
    } else if ((proxy1->m_collisionFilterMask & kFilterByAssetBit) != 0) {
        filtering = proxy1;
        other = proxy0;
    } else {
        return admitPair();
    }
    const auto* filteringObject = static_cast<const btCollisionObject*>(filtering->m_clientObject);
    const auto* otherObject = static_cast<const btCollisionObject*>(other->m_clientObject);
    if (filteringObject == nullptr || otherObject == nullptr) {
        return admitPair();
    }
    const VxBodyOwner* filteringOwner = VxBodyOwner::of(filteringObject);
    const VxBodyOwner* otherOwner = VxBodyOwner::of(otherObject);
    std::int64_t affected = 0;
    // A collision component takes precedence over a physics component when the owner has both.
    if (filteringOwner != nullptr && filteringOwner->collision != nullptr) {
        affected = filteringOwner->collision->affectedValue();
    } else if (filteringOwner != nullptr && filteringOwner->physics != nullptr) {
        affected = filteringOwner->physics->affectedValue();
    } else {
        return admitPair();
    }
    if (otherOwner == nullptr) {
        return admitPair();
    }
    if (otherOwner->physics != nullptr) {
        std::int64_t assetId = 0;
        // With an affected value of 42, a body of asset 42 goes on, while one of asset 43 or
        // without an asset is refused.
        if (!assetIdOf(otherOwner->physics, &assetId) || assetId != affected) {
            return false;
        }
    }
    if (otherOwner->node != nullptr && affected != kAffectsPaths) {
        return false;
    }
    return admitPair();
}

bool VxOverlapFilterCallback::admitPair() const
{
    // The pair that brings the cache to kMaxPairs is still admitted; the next is refused.
    if (pairs_ == nullptr || pairs_->getNumOverlappingPairs() < kMaxPairs) {
        return true;
    }
    // A count of zero means no line is due now; the pair is refused all the same.
    if (const std::size_t refused = refusals_.count()) {
        log("[VxOverlapFilterCallback] %zu new touching pairs refused: the world holds %d, the most it keeps", refused,
            kMaxPairs);
    }
    return false;
}
