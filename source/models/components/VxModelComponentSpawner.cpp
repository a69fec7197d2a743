#include "models/components/VxModelComponentSpawner.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentSpawner, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentSpawner()
{
    return adoptModel(new VxModelComponentSpawner("Spawner"));
}
