#include "models/components/VxModelComponentTrail.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentTrail, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentTrail()
{
    return adoptModel(new VxModelComponentTrail("Trail"));
}
