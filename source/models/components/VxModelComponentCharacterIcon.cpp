#include "models/components/VxModelComponentCharacterIcon.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentCharacterIcon, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentCharacterIcon()
{
    return adoptModel(new VxModelComponentCharacterIcon("Character Icon"));
}
