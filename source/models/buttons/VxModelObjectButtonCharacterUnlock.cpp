/*
 * Defines the character-unlock kind directly under the plain button and creates one by default
 * name.
 */
#include "models/buttons/VxModelObjectButtonCharacterUnlock.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonCharacterUnlock, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonCharacterUnlock()
{
    return adoptModel(new VxModelObjectButtonCharacterUnlock("Single Unlock"));
}
