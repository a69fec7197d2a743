/*
 * Defines the group's model identity and a factory for unnamed groups.
 */
#include "models/components/VxModelComponentGroup.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentGroup, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentGroup()
{
    return adoptModel(new VxModelComponentGroup(""));
}
