#include "models/components/VxModelComponentKeyButton.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentKeyButton, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentKeyButton()
{
    return adoptModel(new VxModelComponentKeyButton("Keyboard Button"));
}
