#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxBaseModelObjectAssetUnit.h"

#include <memory>
#include <string>

class VxModelAnimation;
class VxModelAssetObstacle;
class VxModelSound;

// A unit placed in a 2D world: an enemy, a platform, a decoration, a loose
// body, a bullet or a wheel. Its obstacle asset is read afresh on every
// call; the getters answer empty while "Asset" is not exactly an obstacle
// asset.
class VxModelObjectAssetUnit : public VxBaseModelObjectAssetUnit {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectAssetUnit)

public:
    explicit VxModelObjectAssetUnit(const std::string& name) : VxBaseModelObjectAssetUnit(name) {}

    // The asset when its class is exactly the obstacle asset, else empty.
    std::shared_ptr<VxModelAssetObstacle> obstacleAsset() const;
    std::shared_ptr<VxModelAnimation> idleAnimation() const;
    std::shared_ptr<VxModelAnimation> defeatedAnimation() const;
    std::shared_ptr<VxModelSound> deathSound() const;
    std::shared_ptr<VxModelSound> wakeupSound() const;
    // The asset's "Idle Sound".
    std::shared_ptr<VxModel> idleSound() const override;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectAssetUnit();
