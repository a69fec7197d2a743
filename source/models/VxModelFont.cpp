#include "models/VxModelFont.h"

VX_DEFINE_MODEL_CLASS(VxModelFont, VxModel)

std::shared_ptr<VxModel> createVxModelFont()
{
    return adoptModel(new VxModelFont("Default Font"));
}
