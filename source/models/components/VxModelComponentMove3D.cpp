#include "models/components/VxModelComponentMove3D.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMove3D, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMove3D()
{
    return adoptModel(new VxModelComponentMove3D("Move"));
}
