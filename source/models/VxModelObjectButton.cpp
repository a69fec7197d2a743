/*
 * Defines VxModelObjectButton as a VxModelObjectImage; the factory supplies "Navigation Button".
 */
#include "models/VxModelObjectButton.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButton, VxModelObjectImage)

std::shared_ptr<VxModel> createVxModelObjectButton()
{
    return adoptModel(new VxModelObjectButton("Navigation Button"));
}
