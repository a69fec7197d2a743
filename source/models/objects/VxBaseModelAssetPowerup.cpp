/*
 * Holds the settings of a power-up asset and turns part of them into a ready set of gameplay
 * numbers. The constructor creates the attributes, and the copy constructor finds them by name
 * once the base has been copied. The simple getters pass on one value each. gameplayOverrides()
 * instead reads the attributes from "Max Speed" on, rescales many of them by fixed numbers and
 * returns them in one struct; those attributes have no getters of their own.
 */
#include "models/objects/VxBaseModelAssetPowerup.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"

// Creation follows its own sequence, not that of the header: "Powerup Type" is second here, while
// its member is declared eleventh. Apart from the emptiness of "Ground Threshold", no start value
// is set here, so the attributes begin with what their types provide.
VxBaseModelAssetPowerup::VxBaseModelAssetPowerup(const std::string& name) : VxModelAsset(name)
{
    m_idleAnimation = new VxAttributeAnimation("Idle Animation", this);
    m_powerupType = new VxAttributeStringList("Powerup Type", this);
    m_startAnimation = new VxAttributeAnimation("Start Animation", this);
    m_animationPlacement = new VxAttributeStringList("Animation Placement", this);
    m_animationBehaviour = new VxAttributeStringList("Animation Behaviour", this);
    m_idleSound = new VxAttributeSound("Idle Sound", this);
    m_startSound = new VxAttributeSound("Start Sound", this);
    m_endSound = new VxAttributeSound("End Sound", this);
    m_rewardCoins = new VxAttributeFloat("Reward Coins", this);
    // The small letters in "coin reward" are part of the name and return in the copy constructor;
    // "Show points reward" is written the same way.
    m_showCoinReward = new VxAttributeBool("Show coin reward", this);
    m_rewardPoints = new VxAttributeFloat("Reward Points", this);
    m_showPointsReward = new VxAttributeBool("Show points reward", this);
    m_duration = new VxAttributeFloat("Duration", this);
    m_appearanceChance = new VxAttributeFloat("Appearance Chance", this);
    m_cameraShake = new VxAttributeFloat("Camera Shake", this);
    m_cameraFlash = new VxAttributeFloat("Camera Flash", this);
    m_maxSpeed = new VxAttributePoint("Max Speed", this);
    m_gravity = new VxAttributePoint("Gravity", this);
    m_jumpForce = new VxAttributePoint("Jump Force", this);
    m_jumpCounter = new VxAttributeFloat("Jump Counter", this);
    m_jumpTimeout = new VxAttributeFloat("Jump Timeout", this);
    m_groundThreshold = new VxAttributeFloat("Ground Threshold", this);
    // Being empty is allowed first and then put in force. Empty is different from 0: it makes
    // gameplayOverrides() report that the power-up leaves the ground threshold alone.
    m_groundThreshold->setEmptyAllowed(true);
    m_groundThreshold->setEmpty(true);
    m_jumpFromGround = new VxAttributeBool("Jump From Ground", this);
    m_rightLeanForce = new VxAttributeFloat("Right Lean Force", this);
    m_leftLeanForce = new VxAttributeFloat("Left Lean Force", this);
    m_gameSpeedMin = new VxAttributeFloat("Game Speed Min", this);
    m_gameSpeedMax = new VxAttributeFloat("Game Speed Max", this);
    m_speedIncrease = new VxAttributeFloat("Speed Increase", this);
    m_friction = new VxAttributeFloat("Friction", this);
    m_timeWarp = new VxAttributeFloat("Time Warp", this);
    m_velocityDrag = new VxAttributeFloat("Velocity Drag", this);
    m_rotationDrag = new VxAttributeFloat("Rotation Drag", this);
    m_bounceForce = new VxAttributePoint("Bounce Force", this);
    m_bounce = new VxAttributeFloat("Bounce", this);
    m_scoreMultiplier = new VxAttributeFloat("Score Multiplier", this);
    m_airDrag = new VxAttributePoint("Air Drag", this);
    m_platformFriction = new VxAttributeFloat("Platform Friction", this);
    m_gameDirection = new VxAttributeFloat("Game Direction", this);
    m_fixedRotation = new VxAttributeBool("Fixed Rotation", this);
}

// Each pointer must lead to an attribute of the new model, so it is looked up in *this after
// VxModelAsset has been copied; taking over the source's pointers would make the copy report the
// source's settings. An attribute added to the class needs an entry here as well as in the other
// constructor, otherwise its pointer stays null in copies.
VxBaseModelAssetPowerup::VxBaseModelAssetPowerup(const VxBaseModelAssetPowerup& source)
    : VxModelAsset(source), m_idleAnimation(boundAttribute<VxAttributeAnimation>(*this, "Idle Animation")),
      m_startAnimation(boundAttribute<VxAttributeAnimation>(*this, "Start Animation")),
      m_idleSound(boundAttribute<VxAttributeSound>(*this, "Idle Sound")),
      m_startSound(boundAttribute<VxAttributeSound>(*this, "Start Sound")),
      m_endSound(boundAttribute<VxAttributeSound>(*this, "End Sound")),
      m_rewardCoins(boundAttribute<VxAttributeFloat>(*this, "Reward Coins")),
      m_rewardPoints(boundAttribute<VxAttributeFloat>(*this, "Reward Points")),
      m_showCoinReward(boundAttribute<VxAttributeBool>(*this, "Show coin reward")),
      m_showPointsReward(boundAttribute<VxAttributeBool>(*this, "Show points reward")),
      m_appearanceChance(boundAttribute<VxAttributeFloat>(*this, "Appearance Chance")),
      m_powerupType(boundAttribute<VxAttributeStringList>(*this, "Powerup Type")),
      m_cameraShake(boundAttribute<VxAttributeFloat>(*this, "Camera Shake")),
      m_cameraFlash(boundAttribute<VxAttributeFloat>(*this, "Camera Flash")),
      m_duration(boundAttribute<VxAttributeFloat>(*this, "Duration")),
      m_animationPlacement(boundAttribute<VxAttributeStringList>(*this, "Animation Placement")),
      m_animationBehaviour(boundAttribute<VxAttributeStringList>(*this, "Animation Behaviour")),
      m_maxSpeed(boundAttribute<VxAttributePoint>(*this, "Max Speed")),
      m_gravity(boundAttribute<VxAttributePoint>(*this, "Gravity")),
      m_jumpForce(boundAttribute<VxAttributePoint>(*this, "Jump Force")),
      m_jumpCounter(boundAttribute<VxAttributeFloat>(*this, "Jump Counter")),
      m_jumpTimeout(boundAttribute<VxAttributeFloat>(*this, "Jump Timeout")),
      m_groundThreshold(boundAttribute<VxAttributeFloat>(*this, "Ground Threshold")),
      m_jumpFromGround(boundAttribute<VxAttributeBool>(*this, "Jump From Ground")),
      m_rightLeanForce(boundAttribute<VxAttributeFloat>(*this, "Right Lean Force")),
      m_leftLeanForce(boundAttribute<VxAttributeFloat>(*this, "Left Lean Force")),
      m_gameSpeedMin(boundAttribute<VxAttributeFloat>(*this, "Game Speed Min")),
      m_gameSpeedMax(boundAttribute<VxAttributeFloat>(*this, "Game Speed Max")),
      m_speedIncrease(boundAttribute<VxAttributeFloat>(*this, "Speed Increase")),
      m_friction(boundAttribute<VxAttributeFloat>(*this, "Friction")),
      m_timeWarp(boundAttribute<VxAttributeFloat>(*this, "Time Warp")),
      m_velocityDrag(boundAttribute<VxAttributeFloat>(*this, "Velocity Drag")),
      m_rotationDrag(boundAttribute<VxAttributeFloat>(*this, "Rotation Drag")),
      m_bounceForce(boundAttribute<VxAttributePoint>(*this, "Bounce Force")),
      m_bounce(boundAttribute<VxAttributeFloat>(*this, "Bounce")),
      m_scoreMultiplier(boundAttribute<VxAttributeFloat>(*this, "Score Multiplier")),
      m_airDrag(boundAttribute<VxAttributePoint>(*this, "Air Drag")),
      m_platformFriction(boundAttribute<VxAttributeFloat>(*this, "Platform Friction")),
      m_gameDirection(boundAttribute<VxAttributeFloat>(*this, "Game Direction")),
      m_fixedRotation(boundAttribute<VxAttributeBool>(*this, "Fixed Rotation"))
{
}

std::shared_ptr<VxModelAnimation> VxBaseModelAssetPowerup::startAnimation() const
{
    return valueOf(m_startAnimation);
}

std::shared_ptr<VxModelSound> VxBaseModelAssetPowerup::idleSound() const
{
    return valueOf(m_idleSound);
}

std::shared_ptr<VxModelSound> VxBaseModelAssetPowerup::endSound() const
{
    return valueOf(m_endSound);
}

// Returns the stored "k..." text as it is; nothing here converts or checks it.
std::string VxBaseModelAssetPowerup::powerupType() const
{
    return valueOf(m_powerupType);
}

std::string VxBaseModelAssetPowerup::animationPlacement() const
{
    return valueOf(m_animationPlacement);
}

float VxBaseModelAssetPowerup::rewardCoins() const
{
    return valueOf(m_rewardCoins);
}

float VxBaseModelAssetPowerup::rewardPoints() const
{
    return valueOf(m_rewardPoints);
}

bool VxBaseModelAssetPowerup::showPointsReward() const
{
    return valueOf(m_showPointsReward);
}

float VxBaseModelAssetPowerup::appearanceChance() const
{
    return valueOf(m_appearanceChance);
}

// Each attribute from "Max Speed" to "Fixed Rotation" feeds one field, except "Ground Threshold",
// which feeds two. The divisors are nonzero constants, so no attribute value can cause a division
// by zero, and the results are not clamped. The struct is returned by value, so a set handed out
// earlier does not follow later edits; call again to get the new numbers.
VxGameplayOverrides VxBaseModelAssetPowerup::gameplayOverrides() const
{
    VxGameplayOverrides o;
    // Both components are divided: (30, 60) becomes (10, 20).
    o.moveSpeed = valueOf(m_maxSpeed) / 3.0f;
    o.gravity = valueOf(m_gravity);
    o.upForce = valueOf(m_jumpForce) / 4.0f;
    o.upForceCounter = valueOf(m_jumpCounter);
    o.upForceDuration = valueOf(m_jumpTimeout);
    // The pointer is tested before isEmpty() is called on it. The flag tells a threshold of 0,
    // which does override, from an empty one, which does not; the next field is filled in either
    // case, so its number counts only when the flag is true.
    o.overridesGroundThreshold = m_groundThreshold && !m_groundThreshold->isEmpty();
    o.groundThreshold = valueOf(m_groundThreshold);
    o.upForceFromGround = valueOf(m_jumpFromGround);
    // Signs survive the division: 50 gives 0.5 and -50 gives -0.5.
    o.rightLeanForce = valueOf(m_rightLeanForce) / 100.0f;
    o.leftLeanForce = valueOf(m_leftLeanForce) / 100.0f;
    // The minimum, the maximum and the increase share the divisor 25, so they stay comparable: 25,
    // 50 and 5 become 1, 2 and 0.2. Change the three together.
    o.gameSpeedMin = valueOf(m_gameSpeedMin) / 25.0f;
    o.gameSpeedMax = valueOf(m_gameSpeedMax) / 25.0f;
    o.gameSpeedIncrease = valueOf(m_speedIncrease) / 25.0f;
    o.friction = valueOf(m_friction) / 100.0f;
    // A value of 50 gives 1, 25 gives 0.5 and 0 gives 0.
    o.simulationTimeScale = valueOf(m_timeWarp) / 50.0f;
    o.velocityScale = valueOf(m_velocityDrag);
    o.rotationScale = valueOf(m_rotationDrag);
    o.bounceForce = valueOf(m_bounceForce) / 2.0f;
    o.restitution = valueOf(m_bounce) / 100.0f;
    o.scoreMultiplier = valueOf(m_scoreMultiplier);
    engine::Vec2 airDrag = valueOf(m_airDrag);
    // Drag is turned into the share that remains, separately per axis: (25, 0) gives (0.75, 1),
    // and 100 gives 0. A larger drag thus means a smaller factor, and above 100 the factor turns
    // negative.
    o.characterFriction = engine::Vec2(1.0f - airDrag.x / 100.0f, 1.0f - airDrag.y / 100.0f);
    // The divisor is 40, not the 100 used for m_friction: 20 gives 0.5 here but 0.2 there.
    o.platformFriction = valueOf(m_platformFriction) / 40.0f;
    o.gameplayAngleDirection = valueOf(m_gameDirection);
    o.fixedRotation = valueOf(m_fixedRotation);
    return o;
}

// Returns the animation itself, while idleAnimationAttribute() hands the base the attribute behind
// it.
std::shared_ptr<VxModelAnimation> VxBaseModelAssetPowerup::idleAnimation() const
{
    return valueOf(m_idleAnimation);
}

std::shared_ptr<VxModelSound> VxBaseModelAssetPowerup::startSound() const
{
    return valueOf(m_startSound);
}

float VxBaseModelAssetPowerup::cameraShake() const
{
    return valueOf(m_cameraShake);
}

float VxBaseModelAssetPowerup::cameraFlash() const
{
    return valueOf(m_cameraFlash);
}

float VxBaseModelAssetPowerup::duration() const
{
    return valueOf(m_duration);
}

bool VxBaseModelAssetPowerup::showCoinReward() const
{
    return valueOf(m_showCoinReward);
}

// Like the type and the placement, this is a stored text and not a number.
std::string VxBaseModelAssetPowerup::animationBehaviour() const
{
    return valueOf(m_animationBehaviour);
}
