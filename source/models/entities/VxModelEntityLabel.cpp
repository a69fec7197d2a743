#include "models/entities/VxModelEntityLabel.h"

VX_DEFINE_MODEL_CLASS(VxModelEntityLabel, VxModelEntity)

std::shared_ptr<VxModel> createVxModelEntityLabel()
{
    return adoptModel(new VxModelEntityLabel(""));
}
