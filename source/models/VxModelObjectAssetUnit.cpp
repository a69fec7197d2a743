/*
 * Defines VxModelObjectAssetUnit as a VxModelObjectAsset and supplies its factory function.
 */
#include "models/VxModelObjectAssetUnit.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAssetUnit, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectAssetUnit()
{
    return adoptModel(new VxModelObjectAssetUnit(""));
}
