#include "models/entities/VxModelLightSun.h"

VX_DEFINE_MODEL_CLASS(VxModelLightSun, VxBaseModelEntityLight)

std::shared_ptr<VxModel> createVxModelLightSun()
{
    return adoptModel(new VxModelLightSun("Sun"));
}
