#include "models/entities/VxModelLevelPath.h"

VX_DEFINE_MODEL_CLASS(VxModelLevelPath, VxModelEntity)

std::shared_ptr<VxModel> createVxModelLevelPath()
{
    return adoptModel(new VxModelLevelPath(""));
}
