/*
 * Defines the circle shape's identity and a creator that leaves it unnamed.
 */
#include "models/VxModelCircle.h"

VX_DEFINE_MODEL_CLASS(VxModelCircle, VxModelPolygon)

std::shared_ptr<VxModel> createVxModelCircle()
{
    return adoptModel(new VxModelCircle(""));
}
