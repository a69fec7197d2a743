#include "models/components/VxModelComponentRotationMapper.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentRotationMapper, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentRotationMapper()
{
    return adoptModel(new VxModelComponentRotationMapper("Rotation Mapper"));
}
