#include "models/components/VxModelComponentDistance.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentDistance, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentDistance()
{
    return adoptModel(new VxModelComponentDistance("Distance"));
}
