/*
 * Defines the logic object's identity and a factory naming it "Transform".
 */
#include "models/objects/VxModelObjectLogic.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectLogic, VxModelObjectAsset)

std::shared_ptr<VxModel> createVxModelObjectLogic()
{
    return adoptModel(new VxModelObjectLogic("Transform"));
}
