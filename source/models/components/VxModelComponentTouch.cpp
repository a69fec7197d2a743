#include "models/components/VxModelComponentTouch.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentTouch, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentTouch()
{
    return adoptModel(new VxModelComponentTouch("Touch"));
}
