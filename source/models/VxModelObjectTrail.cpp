/*
 * Defines VxModelObjectTrail as a VxModelObjectAsset; the factory names it "Trail".
 */
#include "models/VxModelObjectTrail.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectTrail, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectTrail()
{
    return adoptModel(new VxModelObjectTrail("Trail"));
}
