/*
 * Defines VxModelObjectAssetPowerup as a VxModelObjectAsset and supplies its factory function.
 */
#include "models/VxModelObjectAssetPowerup.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAssetPowerup, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectAssetPowerup()
{
    return adoptModel(new VxModelObjectAssetPowerup(""));
}
