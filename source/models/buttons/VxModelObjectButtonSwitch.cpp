/*
 * Builds a button that differs from its base only in the starting value of one inherited
 * attribute.
 */
#include "models/buttons/VxModelObjectButtonSwitch.h"

#include "core/attributes/VxAttributeStringList.h"

VX_DEFINE_MODEL_CLASS(VxModelObjectButtonSwitch, VxModelObjectButton)

std::shared_ptr<VxModel> createVxModelObjectButtonSwitch()
{
    return adoptModel(new VxModelObjectButtonSwitch("Switch Button"));
}

VxModelObjectButtonSwitch::VxModelObjectButtonSwitch(const std::string& name) : VxModelObjectButton(name)
{
    // The base constructor has already created the attribute, so only its value is set.
    m_action->setValue("kInputControllerActionButton", true);
}
