#include "models/components/VxModelComponentDamage.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentDamage, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentDamage()
{
    return adoptModel(new VxModelComponentDamage("Damage"));
}
