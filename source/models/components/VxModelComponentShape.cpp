#include "models/components/VxModelComponentShape.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentShape, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentShape()
{
    return adoptModel(new VxModelComponentShape("Shape"));
}
