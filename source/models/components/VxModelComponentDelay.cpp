#include "models/components/VxModelComponentDelay.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentDelay, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentDelay()
{
    return adoptModel(new VxModelComponentDelay("Delay"));
}
