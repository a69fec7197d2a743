/*
 * Defines the embedded scene model and its creator, which supplies the default name "Sub Scene".
 */
#include "models/VxModelSubScene.h"

VX_DEFINE_MODEL_CLASS(VxModelSubScene, VxModel)

std::shared_ptr<VxModel> createVxModelSubScene()
{
    return adoptModel(new VxModelSubScene("Sub Scene"));
}
