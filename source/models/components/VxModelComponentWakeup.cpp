#include "models/components/VxModelComponentWakeup.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentWakeup, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentWakeup()
{
    return adoptModel(new VxModelComponentWakeup("Wake Up"));
}
