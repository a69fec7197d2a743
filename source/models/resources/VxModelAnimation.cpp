/*
 * Creates animation models through adoptModel and defines the class's model identity.
 */
#include "models/resources/VxModelAnimation.h"

VX_DEFINE_MODEL_CLASS(VxModelAnimation, VxModel)

std::shared_ptr<VxModel> createVxModelAnimation()
{
    return adoptModel(new VxModelAnimation(""));
}
