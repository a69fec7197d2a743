/*
 * Gives a placed unit the animations and sounds of its obstacle asset. Each getter resolves the
 * asset through obstacleAsset() and reads one value from it, or answers empty when the reference
 * has no asset of that class.
 */
#include "models/objects/VxModelObjectAssetUnit.h"

#include "core/VxModelCast.h"
#include "core/attributes/VxMemberValue.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAssetUnit, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectAssetUnit()
{
    return adoptModel(new VxModelObjectAssetUnit(""));
}

// The one class check that the getters below rely on; an asset of another class is still returned
// by asset() but gives no animation or sound here.
std::shared_ptr<VxModelAssetObstacle> VxModelObjectAssetUnit::obstacleAsset() const
{
    return modelCast<VxModelAssetObstacle>(asset());
}

std::shared_ptr<VxModelAnimation> VxModelObjectAssetUnit::idleAnimation() const
{
    return valueFrom(obstacleAsset(), &VxModelAssetObstacle::idleAnimation);
}

std::shared_ptr<VxModelAnimation> VxModelObjectAssetUnit::defeatedAnimation() const
{
    return valueFrom(obstacleAsset(), &VxModelAssetObstacle::defeatedAnimation);
}

std::shared_ptr<VxModelSound> VxModelObjectAssetUnit::deathSound() const
{
    return valueFrom(obstacleAsset(), &VxModelAssetObstacle::deathSound);
}

std::shared_ptr<VxModelSound> VxModelObjectAssetUnit::wakeupSound() const
{
    return valueFrom(obstacleAsset(), &VxModelAssetObstacle::wakeupSound);
}

// Replaces the base's fixed empty answer, so code that holds the unit as a plain asset object gets
// the sound too.
std::shared_ptr<VxModel> VxModelObjectAssetUnit::idleSound() const
{
    return valueFrom(obstacleAsset(), &VxModelAssetObstacle::idleSound);
}
