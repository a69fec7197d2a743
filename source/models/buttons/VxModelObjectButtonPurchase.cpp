/*
 * Defines the purchase button's model class and builds one under its default name.
 */
#include "models/buttons/VxModelObjectButtonPurchase.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonPurchase, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonPurchase()
{
    return adoptModel(new VxModelObjectButtonPurchase("Purchase Button"));
}
