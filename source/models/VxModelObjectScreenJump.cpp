/*
 * Defines VxModelObjectScreenJump as a VxModelObjectAsset; the factory names it "Menu Jump".
 */
#include "models/VxModelObjectScreenJump.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectScreenJump, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectScreenJump()
{
    return adoptModel(new VxModelObjectScreenJump("Menu Jump"));
}
