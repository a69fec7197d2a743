#include "models/components/VxModelComponentPostEffects.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentPostEffects, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentPostEffects()
{
    return adoptModel(new VxModelComponentPostEffects("Post Effects"));
}
