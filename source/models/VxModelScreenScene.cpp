/*
 * Defines VxModelScreenScene as a VxModelScreen and supplies its factory function.
 */
#include "models/VxModelScreenScene.h"

VX_DEFINE_MODEL_CLASS(VxModelScreenScene, VxModelScreen)

std::shared_ptr<VxModel> createVxModelScreenScene()
{
    return adoptModel(new VxModelScreenScene(""));
}
