/*
 * Defines VxModelObjectButtonSoundControl as a VxModelObjectButton; the factory names new ones
 * "Audio Button".
 */
#include "models/VxModelObjectButtonSoundControl.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonSoundControl, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonSoundControl()
{
    return adoptModel(new VxModelObjectButtonSoundControl("Audio Button"));
}
