#pragma once

#include "models/VxModelAsset.h"

#include <string>

class VxAttributeAnimation;
class VxAttributeSound;

// The attributes of an obstacle or enemy asset after the asset's: "Idle
// Animation", "Defeated Animation", "Idle Sound", "Death Sound" and "WakeUp
// Sound".
class VxBaseModelAssetObstacle : public VxModelAsset {
public:
    explicit VxBaseModelAssetObstacle(const std::string& name);
    VxBaseModelAssetObstacle(const VxBaseModelAssetObstacle& source);

protected:
    VxAttributeAnimation* idleAnimationAttribute() const override { return m_idleAnimation; }

    VxAttributeAnimation* m_idleAnimation = nullptr;
    VxAttributeAnimation* m_defeatedAnimation = nullptr;
    VxAttributeSound* m_idleSound = nullptr;
    VxAttributeSound* m_deathSound = nullptr;
    VxAttributeSound* m_wakeUpSound = nullptr;
};
