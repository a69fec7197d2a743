#include "models/objects/VxModelAssetPowerup.h"

#include "player/world2d/VxPGameplaySettings.h"

VX_DEFINE_MODEL_CLASS(VxModelAssetPowerup, VxModelAsset)

std::shared_ptr<VxModel> createVxModelAssetPowerup()
{
    return adoptModel(new VxModelAssetPowerup("Powerup"));
}

void VxModelAssetPowerup::applyGameplayOverrides() const
{
    VxPGameplaySettings* settings = VxPGameplaySettings::getInstance();
    settings->push();
    settings->applyOverrides(gameplayOverrides());
}
