#include "models/components/VxModelComponentFollow.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentFollow, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentFollow()
{
    return adoptModel(new VxModelComponentFollow("Follow"));
}
