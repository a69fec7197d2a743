#pragma once

#include "models/objects/VxGameplayOverrides.h"
#include "models/objects/VxModelAsset.h"

#include <memory>
#include <string>

class VxAttributeAnimation;
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeSound;
class VxAttributeStringList;
class VxModelAnimation;
class VxModelSound;

// The attributes of a power-up asset after the asset's: its animations and
// sounds, its kind ("Powerup Type", "Animation Placement", "Animation
// Behaviour", stored as their "k..." texts), rewards, duration and chance,
// camera effects, and the 23 gameplay overrides from "Max Speed" to "Fixed
// Rotation" ("Ground Threshold" may be, and starts, empty).
class VxBaseModelAssetPowerup : public VxModelAsset {
public:
    explicit VxBaseModelAssetPowerup(const std::string& name);
    VxBaseModelAssetPowerup(const VxBaseModelAssetPowerup& source);

    std::shared_ptr<VxModelAnimation> startAnimation() const;
    std::shared_ptr<VxModelSound> idleSound() const;
    std::shared_ptr<VxModelSound> endSound() const;
    std::string powerupType() const;
    std::string animationPlacement() const;
    float rewardCoins() const;
    float rewardPoints() const;
    bool showPointsReward() const;
    float appearanceChance() const;

    std::shared_ptr<VxModelAnimation> idleAnimation() const;
    std::shared_ptr<VxModelSound> startSound() const;
    float cameraShake() const;
    float cameraFlash() const;
    float duration() const;
    bool showCoinReward() const;
    std::string animationBehaviour() const;
    // The gameplay values the power-up puts in force, from the attributes'
    // current values (no curve, no variation), divided in single precision.
    VxGameplayOverrides gameplayOverrides() const;

protected:
    VxAttributeAnimation* idleAnimationAttribute() const override { return m_idleAnimation; }

    VxAttributeAnimation* m_idleAnimation = nullptr;
    VxAttributeAnimation* m_startAnimation = nullptr;
    VxAttributeSound* m_idleSound = nullptr;
    VxAttributeSound* m_startSound = nullptr;
    VxAttributeSound* m_endSound = nullptr;
    VxAttributeFloat* m_rewardCoins = nullptr;
    VxAttributeFloat* m_rewardPoints = nullptr;
    VxAttributeBool* m_showCoinReward = nullptr;
    VxAttributeBool* m_showPointsReward = nullptr;
    VxAttributeFloat* m_appearanceChance = nullptr;
    VxAttributeStringList* m_powerupType = nullptr;
    VxAttributeFloat* m_cameraShake = nullptr;
    VxAttributeFloat* m_cameraFlash = nullptr;
    VxAttributeFloat* m_duration = nullptr;
    VxAttributeStringList* m_animationPlacement = nullptr;
    VxAttributeStringList* m_animationBehaviour = nullptr;
    VxAttributePoint* m_maxSpeed = nullptr;
    VxAttributePoint* m_gravity = nullptr;
    VxAttributePoint* m_jumpForce = nullptr;
    VxAttributeFloat* m_jumpCounter = nullptr;
    VxAttributeFloat* m_jumpTimeout = nullptr;
    VxAttributeFloat* m_groundThreshold = nullptr;
    VxAttributeBool* m_jumpFromGround = nullptr;
    VxAttributeFloat* m_rightLeanForce = nullptr;
    VxAttributeFloat* m_leftLeanForce = nullptr;
    VxAttributeFloat* m_gameSpeedMin = nullptr;
    VxAttributeFloat* m_gameSpeedMax = nullptr;
    VxAttributeFloat* m_speedIncrease = nullptr;
    VxAttributeFloat* m_friction = nullptr;
    VxAttributeFloat* m_timeWarp = nullptr;
    VxAttributeFloat* m_velocityDrag = nullptr;
    VxAttributeFloat* m_rotationDrag = nullptr;
    VxAttributePoint* m_bounceForce = nullptr;
    VxAttributeFloat* m_bounce = nullptr;
    VxAttributeFloat* m_scoreMultiplier = nullptr;
    VxAttributePoint* m_airDrag = nullptr;
    VxAttributeFloat* m_platformFriction = nullptr;
    VxAttributeFloat* m_gameDirection = nullptr;
    VxAttributeBool* m_fixedRotation = nullptr;
};
