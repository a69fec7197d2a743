/*
 * Defines the level section's identity and a creator that leaves it unnamed.
 */
#include "models/VxModelLevelSection.h"

VX_DEFINE_MODEL_CLASS(VxModelLevelSection, VxModel)

std::shared_ptr<VxModel> createVxModelLevelSection()
{
    return adoptModel(new VxModelLevelSection(""));
}
