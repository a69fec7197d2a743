/*
 * Keeps the choice of a mouse button as text and its two signals as output ports. The constructor
 * from a name creates the attributes, the copy constructor finds them again by name, and the
 * getters read their values.
 */
#include "models/components/VxModelComponentMouseButton.h"

#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMouseButton, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMouseButton()
{
    return adoptModel(new VxModelComponentMouseButton("Mouse Button"));
}

VxModelComponentMouseButton::VxModelComponentMouseButton(const std::string& name) : VxModelComponent(name)
{
    m_mouseButtons = new VxAttributeStringList("Mouse Buttons", this);
    m_pressed = newPortAttribute<VxAttributeBool>("Pressed", this, kConnectionOutput);
    m_released = newPortAttribute<VxAttributeBool>("Released", this, kConnectionOutput);
}

// The base copy runs first, so the lookups work on this model's attributes and not on the
// source's.
VxModelComponentMouseButton::VxModelComponentMouseButton(const VxModelComponentMouseButton& source)
    : VxModelComponent(source), m_mouseButtons(boundAttribute<VxAttributeStringList>(*this, "Mouse Buttons")),
      m_pressed(boundAttribute<VxAttributeBool>(*this, "Pressed")),
      m_released(boundAttribute<VxAttributeBool>(*this, "Released"))
{
}

std::string VxModelComponentMouseButton::mouseButtons() const
{
    return valueOf(m_mouseButtons);
}

std::int32_t VxModelComponentMouseButton::mouseButton() const
{
    // Text "2" gives 2, the middle button. Text with no leading number gives 0, which is also the
    // left button's number.
    return signedNumberFromText(mouseButtons());
}

bool VxModelComponentMouseButton::pressed() const
{
    return valueOf(m_pressed);
}

bool VxModelComponentMouseButton::released() const
{
    return valueOf(m_released);
}
