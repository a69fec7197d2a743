/*
 * Defines VxModelObjectButtonSwitch as a VxModelObjectButton; the factory names it "Switch
 * Button".
 */
#include "models/VxModelObjectButtonSwitch.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonSwitch, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonSwitch()
{
    return adoptModel(new VxModelObjectButtonSwitch("Switch Button"));
}
