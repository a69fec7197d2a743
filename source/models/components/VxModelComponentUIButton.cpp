/*
 * Creates UI button models, which start with the name "UI Button".
 */
#include "models/components/VxModelComponentUIButton.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentUIButton, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentUIButton()
{
    return adoptModel(new VxModelComponentUIButton("UI Button"));
}
