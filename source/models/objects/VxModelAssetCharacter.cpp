/*
 * Defines the identity of character assets and creates them with an empty name.
 */
#include "models/objects/VxModelAssetCharacter.h"

VX_DEFINE_MODEL_CLASS(VxModelAssetCharacter, VxModelAsset)

std::shared_ptr<VxModel> createVxModelAssetCharacter()
{
    return adoptModel(new VxModelAssetCharacter(""));
}
