#include "models/components/VxModelComponentKeyMove.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentKeyMove, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentKeyMove()
{
    return adoptModel(new VxModelComponentKeyMove("Keyboard Move"));
}
