/*
 * Defines the interface unit actor's identity and a creator that leaves it unnamed.
 */
#include "models/VxModelAssetUnitActorUi.h"

VX_DEFINE_MODEL_CLASS(VxModelAssetUnitActorUi, VxModelAssetUnitActor)

std::shared_ptr<VxModel> createVxModelAssetUnitActorUi()
{
    return adoptModel(new VxModelAssetUnitActorUi(""));
}
