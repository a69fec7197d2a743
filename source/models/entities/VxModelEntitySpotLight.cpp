#include "models/entities/VxModelEntitySpotLight.h"

VX_DEFINE_MODEL_CLASS(VxModelEntitySpotLight, VxBaseModelEntityLight)

std::shared_ptr<VxModel> createVxModelEntitySpotLight()
{
    return adoptModel(new VxModelEntitySpotLight("Spot Light"));
}
