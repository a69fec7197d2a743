/*
 * Defines the motor model's identity and the factory that names it "Motor".
 */
#include "models/components/VxModelComponentMotor.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMotor, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMotor()
{
    return adoptModel(new VxModelComponentMotor("Motor"));
}
