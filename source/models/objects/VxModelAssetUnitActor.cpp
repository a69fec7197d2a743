/*
 * Defines the identity of unit actor assets and creates them named "Unit".
 */
#include "models/objects/VxModelAssetUnitActor.h"

VX_DEFINE_MODEL_CLASS(VxModelAssetUnitActor, VxModelAsset)

std::shared_ptr<VxModel> createVxModelAssetUnitActor()
{
    return adoptModel(new VxModelAssetUnitActor("Unit"));
}
