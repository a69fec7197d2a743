/*
 * Creates mesh models through adoptModel and defines the class's model identity.
 */
#include "models/resources/VxModelMesh.h"

VX_DEFINE_MODEL_CLASS(VxModelMesh, VxModel)

std::shared_ptr<VxModel> createVxModelMesh()
{
    return adoptModel(new VxModelMesh(""));
}
