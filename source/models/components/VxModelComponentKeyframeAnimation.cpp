#include "models/components/VxModelComponentKeyframeAnimation.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentKeyframeAnimation, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentKeyframeAnimation()
{
    return adoptModel(new VxModelComponentKeyframeAnimation("Keyframe Animation"));
}
