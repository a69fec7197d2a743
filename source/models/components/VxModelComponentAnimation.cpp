#include "models/components/VxModelComponentAnimation.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentAnimation, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentAnimation()
{
    return adoptModel(new VxModelComponentAnimation("Animation"));
}
