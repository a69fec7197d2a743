#include "models/components/VxModelComponentSubScene.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentSubScene, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentSubScene()
{
    return adoptModel(new VxModelComponentSubScene("Sub Scene"));
}
