/*
 * Defines the move model's identity and the factory that names it "Advanced Move".
 */
#include "models/components/VxModelComponentMove.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMove, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMove()
{
    return adoptModel(new VxModelComponentMove("Advanced Move"));
}
