/*
 * Creates sprite models through adoptModel and defines the class's model identity.
 */
#include "models/resources/VxModelSprite.h"

VX_DEFINE_MODEL_CLASS(VxModelSprite, VxModel)

std::shared_ptr<VxModel> createVxModelSprite()
{
    return adoptModel(new VxModelSprite(""));
}
