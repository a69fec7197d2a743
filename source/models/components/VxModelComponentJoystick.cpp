#include "models/components/VxModelComponentJoystick.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentJoystick, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentJoystick()
{
    return adoptModel(new VxModelComponentJoystick("Touch Move"));
}
