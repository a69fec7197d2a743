#include "models/entities/VxModelEntityGround.h"

VX_DEFINE_MODEL_CLASS(VxModelEntityGround, VxModelEntity)

std::shared_ptr<VxModel> createVxModelEntityGround()
{
    return adoptModel(new VxModelEntityGround("Ground"));
}
