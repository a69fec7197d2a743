#include "models/entities/VxModelCamera.h"

VX_DEFINE_MODEL_CLASS(VxModelCamera, VxModelEntity)

std::shared_ptr<VxModel> createVxModelCamera()
{
    return adoptModel(new VxModelCamera(""));
}
