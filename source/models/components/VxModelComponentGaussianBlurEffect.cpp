#include "models/components/VxModelComponentGaussianBlurEffect.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentGaussianBlurEffect, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentGaussianBlurEffect()
{
    return adoptModel(new VxModelComponentGaussianBlurEffect("Gaussian Blur"));
}
