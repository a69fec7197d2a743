#include "models/components/VxModelComponentAnimation3D.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentAnimation3D, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentAnimation3D()
{
    return adoptModel(new VxModelComponentAnimation3D("3D Model"));
}
