/*
 * Defines VxModelObjectFlag as a VxModelObjectAsset; the factory names it "Flag".
 */
#include "models/VxModelObjectFlag.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectFlag, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectFlag()
{
    return adoptModel(new VxModelObjectFlag("Flag"));
}
