#include "models/entities/VxModelEntityPointLight.h"

VX_DEFINE_MODEL_CLASS(VxModelEntityPointLight, VxBaseModelEntityLight)

std::shared_ptr<VxModel> createVxModelEntityPointLight()
{
    return adoptModel(new VxModelEntityPointLight("Point Light"));
}
