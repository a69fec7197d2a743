#include "models/VxModelSdk.h"

VX_DEFINE_MODEL_CLASS(VxModelSdk, VxModel)

std::shared_ptr<VxModel> createVxModelSdk()
{
    return adoptModel(new VxModelSdk(""));
}
