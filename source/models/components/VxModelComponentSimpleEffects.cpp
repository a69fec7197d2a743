#include "models/components/VxModelComponentSimpleEffects.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentSimpleEffects, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentSimpleEffects()
{
    return adoptModel(new VxModelComponentSimpleEffects("Simple Effects"));
}
