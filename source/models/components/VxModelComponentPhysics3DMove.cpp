#include "models/components/VxModelComponentPhysics3DMove.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentPhysics3DMove, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentPhysics3DMove()
{
    return adoptModel(new VxModelComponentPhysics3DMove("Move"));
}
