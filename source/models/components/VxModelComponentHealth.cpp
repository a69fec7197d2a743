#include "models/components/VxModelComponentHealth.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentHealth, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentHealth()
{
    return adoptModel(new VxModelComponentHealth("Health"));
}
