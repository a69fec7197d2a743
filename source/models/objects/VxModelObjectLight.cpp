/*
 * Defines the light's identity beneath the asset object, plus its factory.
 */
#include "models/objects/VxModelObjectLight.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectLight, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectLight()
{
    return adoptModel(new VxModelObjectLight("Light"));
}
