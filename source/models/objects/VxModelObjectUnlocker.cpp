/*
 * Defines the unlocker's model identity and a factory naming it "Unlock".
 */
#include "models/objects/VxModelObjectUnlocker.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectUnlocker, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectUnlocker()
{
    return adoptModel(new VxModelObjectUnlocker("Unlock"));
}
