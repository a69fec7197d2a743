#pragma once

#include "core/VxModelIdentity.h"
#include "models/objects/VxModelObjectAsset.h"

#include <cstdint>
#include <memory>
#include <string>

class VxModelAnimation;
class VxModelAssetPowerup;
class VxModelSound;

// A power-up placed in a 2D world. It keeps nothing of its own: every
// getter reads its power-up asset afresh, and answers false, 0 or empty
// while "Asset" is not exactly a power-up asset. The whole-number getters
// cut the asset's value toward zero.
class VxModelObjectAssetPowerup : public VxModelObjectAsset {
    VX_DECLARE_MODEL_IDENTITY(VxModelObjectAssetPowerup)

public:
    explicit VxModelObjectAssetPowerup(const std::string& name) : VxModelObjectAsset(name) {}

    // The asset when its class is exactly the power-up asset, else empty.
    std::shared_ptr<VxModelAssetPowerup> powerupAsset() const;

    std::string animationBehaviour() const;
    std::int32_t appearanceChance() const;
    float cameraFlash() const;
    float cameraShake() const;
    std::string animationPlacement() const;
    float duration() const;
    std::shared_ptr<VxModelSound> endSound() const;
    std::shared_ptr<VxModelAnimation> idleAnimation() const;
    // The asset's "Idle Sound".
    std::shared_ptr<VxModel> idleSound() const override;
    std::string powerupType() const;
    std::int32_t rewardCoins() const;
    std::int32_t rewardPoints() const;
    bool showCoinReward() const;
    bool showPointsReward() const;
    std::shared_ptr<VxModelAnimation> startAnimation() const;
    std::shared_ptr<VxModelSound> startSound() const;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelObjectAssetPowerup();
