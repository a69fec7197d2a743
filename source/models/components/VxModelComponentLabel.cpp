#include "models/components/VxModelComponentLabel.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentLabel, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentLabel()
{
    return adoptModel(new VxModelComponentLabel("Label"));
}
