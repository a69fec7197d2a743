#include "models/entities/VxModelLevelBorder.h"

VX_DEFINE_MODEL_CLASS(VxModelLevelBorder, VxModelEntity)

std::shared_ptr<VxModel> createVxModelLevelBorder()
{
    return adoptModel(new VxModelLevelBorder(""));
}
