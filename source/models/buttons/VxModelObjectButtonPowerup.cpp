/*
 * Defines the power-up kind directly under the plain button and creates one by default name.
 */
#include "models/buttons/VxModelObjectButtonPowerup.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonPowerup, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonPowerup()
{
    return adoptModel(new VxModelObjectButtonPowerup("Action Button"));
}
