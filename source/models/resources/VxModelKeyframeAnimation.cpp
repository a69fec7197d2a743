/*
 * Creates keyframe animation models through adoptModel and defines the class's model identity.
 */
#include "models/resources/VxModelKeyframeAnimation.h"

VX_DEFINE_MODEL_CLASS(VxModelKeyframeAnimation, VxModel)

std::shared_ptr<VxModel> createVxModelKeyframeAnimation()
{
    return adoptModel(new VxModelKeyframeAnimation(""));
}
