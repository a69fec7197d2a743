#include "models/components/VxModelComponentTimer.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentTimer, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentTimer()
{
    return adoptModel(new VxModelComponentTimer("Timer"));
}
