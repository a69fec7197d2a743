/*
 * Defines VxModelScreen as a VxModelCompound and supplies its factory function.
 */
#include "models/VxModelScreen.h"

VX_DEFINE_MODEL_CLASS(VxModelScreen, VxModelCompound)

std::shared_ptr<VxModel> createVxModelScreen()
{
    return adoptModel(new VxModelScreen(""));
}
