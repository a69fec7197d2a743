#include "models/components/VxModelComponentLevelPath.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentLevelPath, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentLevelPath()
{
    return adoptModel(new VxModelComponentLevelPath("Move Path"));
}
