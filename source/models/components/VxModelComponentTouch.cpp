/*
 * Declares the touch component's ports, one input that switches it and two outputs that report,
 * and reads their values. No touch is detected here: the getters return what the attributes hold.
 * The name constructor creates the ports and the copy constructor finds the copied ones again by
 * name.
 */
#include "models/components/VxModelComponentTouch.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentTouch, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentTouch()
{
    return adoptModel(new VxModelComponentTouch("Touch"));
}

VxModelComponentTouch::VxModelComponentTouch(const std::string& name) : VxModelComponent(name)
{
    m_enabled = newPortAttribute<VxAttributeBool>("Enabled", this, kConnectionInput);
    m_pressed = newPortAttribute<VxAttributeBool>("Pressed", this, kConnectionOutput);
    m_released = newPortAttribute<VxAttributeBool>("Released", this, kConnectionOutput);
}

// Binds to the attributes of the copy, not of the source, so the two models do not share state. A
// port renamed above must be renamed here too.
VxModelComponentTouch::VxModelComponentTouch(const VxModelComponentTouch& source)
    : VxModelComponent(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_pressed(boundAttribute<VxAttributeBool>(*this, "Pressed")),
      m_released(boundAttribute<VxAttributeBool>(*this, "Released"))
{
}

bool VxModelComponentTouch::enabled() const
{
    return valueOf(m_enabled);
}

bool VxModelComponentTouch::pressed() const
{
    return valueOf(m_pressed);
}

bool VxModelComponentTouch::released() const
{
    return valueOf(m_released);
}
