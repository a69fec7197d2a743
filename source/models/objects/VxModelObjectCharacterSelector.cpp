/*
 * Defines the selector's model identity and its factory; its behaviour comes from the base class.
 */
#include "models/objects/VxModelObjectCharacterSelector.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectCharacterSelector, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectCharacterSelector()
{
    return adoptModel(new VxModelObjectCharacterSelector(""));
}
