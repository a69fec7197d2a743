/*
 * Defines the control button's kind and creates one under its default name.
 */
#include "models/buttons/VxModelObjectButtonControl.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonControl, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonControl()
{
    return adoptModel(new VxModelObjectButtonControl("Control Button"));
}
