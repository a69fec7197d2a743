/*
 * Defines VxModelObjectGatekeeper as a VxModelObjectAsset; the factory names it "Gatekeeper".
 */
#include "models/VxModelObjectGatekeeper.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectGatekeeper, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectGatekeeper()
{
    return adoptModel(new VxModelObjectGatekeeper("Gatekeeper"));
}
