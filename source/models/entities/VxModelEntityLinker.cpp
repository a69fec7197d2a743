#include "models/entities/VxModelEntityLinker.h"

VX_DEFINE_MODEL_CLASS(VxModelEntityLinker, VxModelEntity)

std::shared_ptr<VxModel> createVxModelEntityLinker()
{
    return adoptModel(new VxModelEntityLinker("Linker"));
}
