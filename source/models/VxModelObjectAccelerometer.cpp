#include "models/VxModelObjectAccelerometer.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectAccelerometer, VxModelObjectManipulator)

std::shared_ptr<VxModel> createVxModelObjectAccelerometer()
{
    return adoptModel(new VxModelObjectAccelerometer(""));
}
