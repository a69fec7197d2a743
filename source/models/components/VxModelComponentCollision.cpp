#include "models/components/VxModelComponentCollision.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentCollision, VxModelComponentShape)

std::shared_ptr<VxModel> createVxModelComponentCollision()
{
    return adoptModel(new VxModelComponentCollision("If Collide"));
}
