#include "models/buttons/VxModelObjectLockButton.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectLockButton, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectLockButton()
{
    return adoptModel(new VxModelObjectLockButton("Lock Button"));
}
