/*
 * Defines the power-up asset's identity and a creator that names it Powerup.
 */
#include "models/VxModelAssetPowerup.h"

VX_DEFINE_MODEL_CLASS(VxModelAssetPowerup, VxModelAsset)

std::shared_ptr<VxModel> createVxModelAssetPowerup()
{
    return adoptModel(new VxModelAssetPowerup("Powerup"));
}
