#pragma once

#include "models/objects/VxModelAsset.h"

#include <memory>
#include <string>

class VxAttributeAnimation;
class VxAttributeSound;
class VxModelAnimation;
class VxModelSound;

// The attributes of an obstacle or enemy asset after the asset's: "Idle
// Animation", "Defeated Animation", "Idle Sound", "Death Sound" and "WakeUp
// Sound".
class VxBaseModelAssetObstacle : public VxModelAsset {
public:
    explicit VxBaseModelAssetObstacle(const std::string& name);
    VxBaseModelAssetObstacle(const VxBaseModelAssetObstacle& source);

    std::shared_ptr<VxModelAnimation> idleAnimation() const;
    std::shared_ptr<VxModelAnimation> defeatedAnimation() const;
    std::shared_ptr<VxModelSound> idleSound() const;
    std::shared_ptr<VxModelSound> deathSound() const;
    std::shared_ptr<VxModelSound> wakeupSound() const;

protected:
    VxAttributeAnimation* idleAnimationAttribute() const override { return m_idleAnimation; }

    VxAttributeAnimation* m_idleAnimation = nullptr;
    VxAttributeAnimation* m_defeatedAnimation = nullptr;
    VxAttributeSound* m_idleSound = nullptr;
    VxAttributeSound* m_deathSound = nullptr;
    VxAttributeSound* m_wakeUpSound = nullptr;
};
