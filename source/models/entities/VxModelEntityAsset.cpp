#include "models/entities/VxModelEntityAsset.h"

VX_DEFINE_MODEL_CLASS(VxModelEntityAsset, VxModelEntity)

std::shared_ptr<VxModel> createVxModelEntityAsset()
{
    return adoptModel(new VxModelEntityAsset(""));
}
