/*
 * Defines VxModelObjectTeleport as a VxModelObjectAsset; the factory names it "Portal".
 */
#include "models/VxModelObjectTeleport.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectTeleport, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectTeleport()
{
    return adoptModel(new VxModelObjectTeleport("Portal"));
}
