#include "models/components/VxModelComponentRemove.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentRemove, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentRemove()
{
    return adoptModel(new VxModelComponentRemove("Remove"));
}
