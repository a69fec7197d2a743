/*
 * Defines the consent-withdrawal button's model class and builds one under its default name.
 */
#include "models/buttons/VxModelObjectButtonRevokeConsent.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonRevokeConsent, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonRevokeConsent()
{
    return adoptModel(new VxModelObjectButtonRevokeConsent("Revoke Consent Button"));
}
