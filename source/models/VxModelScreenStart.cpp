/*
 * Defines VxModelScreenStart as a VxModelScreen; the factory names it "Start".
 */
#include "models/VxModelScreenStart.h"

VX_DEFINE_MODEL_CLASS(VxModelScreenStart, VxModelScreen)

std::shared_ptr<VxModel> createVxModelScreenStart()
{
    return adoptModel(new VxModelScreenStart("Start"));
}
