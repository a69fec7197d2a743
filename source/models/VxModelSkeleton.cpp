/*
 * Defines VxModelSkeleton directly on VxModel and supplies its factory function.
 */
#include "models/VxModelSkeleton.h"

VX_DEFINE_MODEL_CLASS(VxModelSkeleton, VxModel)

std::shared_ptr<VxModel> createVxModelSkeleton()
{
    return adoptModel(new VxModelSkeleton(""));
}
