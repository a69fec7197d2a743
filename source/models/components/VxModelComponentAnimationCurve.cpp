#include "models/components/VxModelComponentAnimationCurve.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentAnimationCurve, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentAnimationCurve()
{
    return adoptModel(new VxModelComponentAnimationCurve("Animation Curve"));
}
