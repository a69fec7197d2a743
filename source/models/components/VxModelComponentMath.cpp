#include "models/components/VxModelComponentMath.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMath, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMath()
{
    return adoptModel(new VxModelComponentMath("Math"));
}
