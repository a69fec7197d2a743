/*
 * Defines VxModelPolygon directly on VxModel and supplies its factory function.
 */
#include "models/VxModelPolygon.h"

VX_DEFINE_MODEL_CLASS(VxModelPolygon, VxModel)

std::shared_ptr<VxModel> createVxModelPolygon()
{
    return adoptModel(new VxModelPolygon(""));
}
