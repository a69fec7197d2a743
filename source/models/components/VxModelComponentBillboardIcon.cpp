#include "models/components/VxModelComponentBillboardIcon.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentBillboardIcon, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentBillboardIcon()
{
    return adoptModel(new VxModelComponentBillboardIcon("Billboard Icon"));
}
