/*
 * Defines the swipe control's model identity and a factory leaving it unnamed.
 */
#include "models/objects/VxModelObjectSwipeControl.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectSwipeControl, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectSwipeControl()
{
    return adoptModel(new VxModelObjectSwipeControl(""));
}
