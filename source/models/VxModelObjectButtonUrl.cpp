/*
 * Defines VxModelObjectButtonUrl as a VxModelObjectButton; the factory names it "URL Button".
 */
#include "models/VxModelObjectButtonUrl.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonUrl, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonUrl()
{
    return adoptModel(new VxModelObjectButtonUrl("URL Button"));
}
