#include "models/components/VxModelComponentSlide.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentSlide, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentSlide()
{
    return adoptModel(new VxModelComponentSlide("Slide"));
}
