#include "models/components/VxModelComponentMouseScroll.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMouseScroll, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMouseScroll()
{
    return adoptModel(new VxModelComponentMouseScroll("Mouse Scroll"));
}
