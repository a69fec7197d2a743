#include "models/components/VxModelComponentDeletionThreshold.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentDeletionThreshold, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentDeletionThreshold()
{
    return adoptModel(new VxModelComponentDeletionThreshold("Object Deletion Threshold"));
}
