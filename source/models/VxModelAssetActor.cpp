/*
 * Defines the actor asset's identity and a creator that names it Actor.
 */
#include "models/VxModelAssetActor.h"

VX_DEFINE_MODEL_CLASS(VxModelAssetActor, VxModelAsset)

std::shared_ptr<VxModel> createVxModelAssetActor()
{
    return adoptModel(new VxModelAssetActor("Actor"));
}
