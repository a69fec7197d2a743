/*
 * Defines this model's identity and a factory naming new models "Ghost Jump".
 */
#include "models/components/VxModelComponentIsoJump.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentIsoJump, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentIsoJump()
{
    return adoptModel(new VxModelComponentIsoJump("Ghost Jump"));
}
