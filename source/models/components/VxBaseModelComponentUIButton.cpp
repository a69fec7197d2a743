/*
 * Holds the settings and signals of an interface button component: which button is watched,
 * whether it is enabled, and two output ports for press and release. The getters read the
 * attributes through pointers that both constructors set.
 */
#include "models/components/VxBaseModelComponentUIButton.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VxBaseModelComponentUIButton::VxBaseModelComponentUIButton(const std::string& name) : VxModelComponent(name)
{
    m_uiButtons = new VxAttributeStringList("UI Buttons", this);
    m_enabled = newPortAttribute<VxAttributeBool>("Enabled", this, kConnectionInput);
    m_pressed = newPortAttribute<VxAttributeBool>("Pressed", this, kConnectionOutput);
    m_released = newPortAttribute<VxAttributeBool>("Released", this, kConnectionOutput);
    m_enabled->setValue(true, false);
}

// The names and classes must match those used in the other constructor, since the copy finds its
// attributes by them once the base copy has run.
VxBaseModelComponentUIButton::VxBaseModelComponentUIButton(const VxBaseModelComponentUIButton& source)
    : VxModelComponent(source), m_uiButtons(boundAttribute<VxAttributeStringList>(*this, "UI Buttons")),
      m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_pressed(boundAttribute<VxAttributeBool>(*this, "Pressed")),
      m_released(boundAttribute<VxAttributeBool>(*this, "Released"))
{
}

std::string VxBaseModelComponentUIButton::uiButtons() const
{
    return valueOf(m_uiButtons);
}

bool VxBaseModelComponentUIButton::enabled() const
{
    return valueOf(m_enabled);
}

bool VxBaseModelComponentUIButton::pressed() const
{
    return valueOf(m_pressed);
}

bool VxBaseModelComponentUIButton::released() const
{
    return valueOf(m_released);
}
