/*
 * Creates atlas models through adoptModel and defines the class's model identity.
 */
#include "models/resources/VxModelAtlas.h"

VX_DEFINE_MODEL_CLASS(VxModelAtlas, VxModel)

std::shared_ptr<VxModel> createVxModelAtlas()
{
    return adoptModel(new VxModelAtlas(""));
}
