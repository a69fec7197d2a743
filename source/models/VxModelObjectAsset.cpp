/*
 * Defines VxModelObjectAsset as a VxModelObject and supplies its factory function.
 */
#include "models/VxModelObjectAsset.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAsset, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectAsset()
{
    return adoptModel(new VxModelObjectAsset(""));
}
