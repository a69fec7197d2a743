/*
 * Defines a flow node class derived from VxNodeUI and its creator, which passes an empty name.
 */
#include "models/VxNodeUIStart.h"

VX_DEFINE_MODEL_CLASS(VxNodeUIStart, VxNodeUI)

std::shared_ptr<VxModel> createVxNodeUIStart()
{
    return adoptModel(new VxNodeUIStart(""));
}
