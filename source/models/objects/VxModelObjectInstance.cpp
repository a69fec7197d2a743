/*
 * Defines the model identity and a factory whose instances start unnamed.
 */
#include "models/objects/VxModelObjectInstance.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectInstance, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectInstance()
{
    return adoptModel(new VxModelObjectInstance(""));
}
