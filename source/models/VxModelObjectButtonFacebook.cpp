#include "models/VxModelObjectButtonFacebook.h"

// A link button underneath, but not of the link button's kind.
VX_DEFINE_MODEL_CLASS(VxModelObjectButtonFacebook, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonFacebook()
{
    return adoptModel(new VxModelObjectButtonFacebook("Facebook Button"));
}
