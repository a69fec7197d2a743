/*
 * Defines the loading bar's model identity and a factory supplying its name.
 */
#include "models/objects/VxModelObjectLoadingBar.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectLoadingBar, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectLoadingBar()
{
    return adoptModel(new VxModelObjectLoadingBar("Loading Bar"));
}
