/*
 * Creates sprite container models through adoptModel and defines the class's identity.
 */
#include "models/resources/VxModelSpriteContainer.h"

VX_DEFINE_MODEL_CLASS(VxModelSpriteContainer, VxModel)

std::shared_ptr<VxModel> createVxModelSpriteContainer()
{
    return adoptModel(new VxModelSpriteContainer(""));
}
