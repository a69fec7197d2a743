/*
 * Defines the scene's class identity and a factory that passes an empty name.
 */
#include "models/screens/VxModelScene.h"

VX_DEFINE_MODEL_CLASS(VxModelScene, VxModelCompound)

std::shared_ptr<VxModel> createVxModelScene()
{
    return adoptModel(new VxModelScene(""));
}
