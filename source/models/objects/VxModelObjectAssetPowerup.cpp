/*
 * Lets a placed power-up answer for its effect, rewards, animations and sounds from its power-up
 * asset. Each getter goes through powerupAsset() and then valueFrom(), which gives the type's
 * empty value when there is no such asset. Three amounts are also turned from the asset's number
 * into a 32-bit whole number on the way out.
 */
#include "models/objects/VxModelObjectAssetPowerup.h"

#include "core/VxModelCast.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxMemberValue.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAssetPowerup, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectAssetPowerup()
{
    return adoptModel(new VxModelObjectAssetPowerup(""));
}

// Resolves the inherited "Asset" reference and then checks its class, so an asset of another class
// counts as none for the getters below, though asset() still returns it.
std::shared_ptr<VxModelAssetPowerup> VxModelObjectAssetPowerup::powerupAsset() const
{
    return modelCast<VxModelAssetPowerup>(asset());
}

std::string VxModelObjectAssetPowerup::animationBehaviour() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::animationBehaviour);
}

// The fraction is dropped, not rounded: an asset value of 2.9 answers 2. Without a power-up asset
// the value to convert is 0, so the answer is 0.
std::int32_t VxModelObjectAssetPowerup::appearanceChance() const
{
    return wholeInt32(valueFrom(powerupAsset(), &VxModelAssetPowerup::appearanceChance));
}

float VxModelObjectAssetPowerup::cameraFlash() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::cameraFlash);
}

float VxModelObjectAssetPowerup::cameraShake() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::cameraShake);
}

std::string VxModelObjectAssetPowerup::animationPlacement() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::animationPlacement);
}

// Stays a float, unlike the chance and the rewards, so a fraction such as 2.5 is kept.
float VxModelObjectAssetPowerup::duration() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::duration);
}

std::shared_ptr<VxModelSound> VxModelObjectAssetPowerup::endSound() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::endSound);
}

std::shared_ptr<VxModelAnimation> VxModelObjectAssetPowerup::idleAnimation() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::idleAnimation);
}

// The return type must stay the general model pointer, because shared_ptr types are not covariant
// and the override has to match the base's signature.
std::shared_ptr<VxModel> VxModelObjectAssetPowerup::idleSound() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::idleSound);
}

std::string VxModelObjectAssetPowerup::powerupType() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::powerupType);
}

// Cut like the chance: 0.9 coins answer 0.
std::int32_t VxModelObjectAssetPowerup::rewardCoins() const
{
    return wholeInt32(valueFrom(powerupAsset(), &VxModelAssetPowerup::rewardCoins));
}

std::int32_t VxModelObjectAssetPowerup::rewardPoints() const
{
    return wholeInt32(valueFrom(powerupAsset(), &VxModelAssetPowerup::rewardPoints));
}

// Read separately from rewardCoins(), so it can be true while the amount is 0.
bool VxModelObjectAssetPowerup::showCoinReward() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::showCoinReward);
}

bool VxModelObjectAssetPowerup::showPointsReward() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::showPointsReward);
}

std::shared_ptr<VxModelAnimation> VxModelObjectAssetPowerup::startAnimation() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::startAnimation);
}

std::shared_ptr<VxModelSound> VxModelObjectAssetPowerup::startSound() const
{
    return valueFrom(powerupAsset(), &VxModelAssetPowerup::startSound);
}
