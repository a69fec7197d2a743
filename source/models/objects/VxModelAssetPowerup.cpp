/*
 * Defines the identity and factory of power-up assets and passes their gameplay values to the
 * player hooks, one push per call.
 */
#include "models/objects/VxModelAssetPowerup.h"

#include "core/VxPlayerHooks.h"

VX_DEFINE_MODEL_CLASS(VxModelAssetPowerup, VxModelAsset)

std::shared_ptr<VxModel> createVxModelAssetPowerup()
{
    return adoptModel(new VxModelAssetPowerup("Powerup"));
}

void VxModelAssetPowerup::applyGameplayOverrides() const
{
    VxPlayerHooks::instance().pushGameplayOverrides(gameplayOverrides());
}
