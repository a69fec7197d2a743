/*
 * Defines VxModelObjectBackground as a VxModelObject; the factory names new ones "Untitled".
 */
#include "models/VxModelObjectBackground.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectBackground, VxModelObject)

std::shared_ptr<VxModel> createVxModelObjectBackground()
{
    return adoptModel(new VxModelObjectBackground("Untitled"));
}
