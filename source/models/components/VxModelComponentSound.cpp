#include "models/components/VxModelComponentSound.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentSound, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentSound()
{
    return adoptModel(new VxModelComponentSound("Sound"));
}
