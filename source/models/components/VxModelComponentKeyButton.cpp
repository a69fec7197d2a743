/*
 * Describes one watched key: a key code to configure and two boolean outputs for its press and
 * release. The outputs are made through the port helper, which takes the connection type along
 * with the name. A copy binds to its own three attributes by name, so wiring and values are read
 * from the copy and not from its source.
 */
#include "models/components/VxModelComponentKeyButton.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeKey.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentKeyButton, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentKeyButton()
{
    return adoptModel(new VxModelComponentKeyButton("Keyboard Button"));
}

VxModelComponentKeyButton::VxModelComponentKeyButton(const std::string& name) : VxModelComponent(name)
{
    m_pressed = newPortAttribute<VxAttributeBool>("Pressed", this, kConnectionOutput);
    m_released = newPortAttribute<VxAttributeBool>("Released", this, kConnectionOutput);
    // A plain setting, created without a connection type, unlike the two ports above.
    m_button = new VxAttributeKey("Button", this);
}

VxModelComponentKeyButton::VxModelComponentKeyButton(const VxModelComponentKeyButton& source)
    : VxModelComponent(source), m_pressed(boundAttribute<VxAttributeBool>(*this, "Pressed")),
      m_released(boundAttribute<VxAttributeBool>(*this, "Released")),
      m_button(boundAttribute<VxAttributeKey>(*this, "Button"))
{
}

bool VxModelComponentKeyButton::pressed() const
{
    return valueOf(m_pressed);
}

bool VxModelComponentKeyButton::released() const
{
    return valueOf(m_released);
}

std::int32_t VxModelComponentKeyButton::button() const
{
    return valueOf(m_button);
}
