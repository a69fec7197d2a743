/*
 * Defines the linker's identity and a creator that leaves it unnamed.
 */
#include "models/VxModelLinker.h"

VX_DEFINE_MODEL_CLASS(VxModelLinker, VxModel)

std::shared_ptr<VxModel> createVxModelLinker()
{
    return adoptModel(new VxModelLinker(""));
}
