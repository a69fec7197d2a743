#include "models/components/VxModelComponentEvent.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentEvent, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentEvent()
{
    return adoptModel(new VxModelComponentEvent("Event"));
}
