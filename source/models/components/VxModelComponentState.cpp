#include "models/components/VxModelComponentState.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentState, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentState()
{
    return adoptModel(new VxModelComponentState("State"));
}
