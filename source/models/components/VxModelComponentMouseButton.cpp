#include "models/components/VxModelComponentMouseButton.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMouseButton, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMouseButton()
{
    return adoptModel(new VxModelComponentMouseButton("Mouse Button"));
}
