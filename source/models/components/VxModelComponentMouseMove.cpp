#include "models/components/VxModelComponentMouseMove.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMouseMove, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMouseMove()
{
    return adoptModel(new VxModelComponentMouseMove("Mouse Move"));
}
