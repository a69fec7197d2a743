#include "models/VxModelAsset.h"

VX_DEFINE_MODEL_CLASS(VxModelAsset, VxModelCompound)

std::shared_ptr<VxModel> createVxModelAsset()
{
    return adoptModel(new VxModelAsset(""));
}
