/*
 * Defines VxModelSound directly on VxModel and supplies its factory function.
 */
#include "models/VxModelSound.h"

VX_DEFINE_MODEL_CLASS(VxModelSound, VxModel)

std::shared_ptr<VxModel> createVxModelSound()
{
    return adoptModel(new VxModelSound(""));
}
