#include "models/components/VxModelComponentLinker.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentLinker, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentLinker()
{
    return adoptModel(new VxModelComponentLinker("Linker"));
}
