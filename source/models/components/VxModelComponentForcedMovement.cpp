#include "models/components/VxModelComponentForcedMovement.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentForcedMovement, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentForcedMovement()
{
    return adoptModel(new VxModelComponentForcedMovement("Forced Movement"));
}
