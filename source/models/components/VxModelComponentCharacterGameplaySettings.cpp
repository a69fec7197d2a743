/*
 * Defines the model class and its factory; the constructor, in the header, just forwards the name.
 */
#include "models/components/VxModelComponentCharacterGameplaySettings.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentCharacterGameplaySettings, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentCharacterGameplaySettings()
{
    return adoptModel(new VxModelComponentCharacterGameplaySettings("Character Gameplay Settings"));
}
