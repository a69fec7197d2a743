/*
 * Defines VxModelObjectAssetCharacter as a VxModelObjectAsset and supplies its factory function.
 */
#include "models/VxModelObjectAssetCharacter.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAssetCharacter, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectAssetCharacter()
{
    return adoptModel(new VxModelObjectAssetCharacter(""));
}
