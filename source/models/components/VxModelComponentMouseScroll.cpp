/*
 * Models the mouse wheel as a single output port holding a point, so a movement has two axes.
 * scroll() reads the port's value.
 */
#include "models/components/VxModelComponentMouseScroll.h"

#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMouseScroll, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMouseScroll()
{
    return adoptModel(new VxModelComponentMouseScroll("Mouse Scroll"));
}

VxModelComponentMouseScroll::VxModelComponentMouseScroll(const std::string& name) : VxModelComponent(name)
{
    m_scroll = newPortAttribute<VxAttributePoint>("Scroll", this, kConnectionOutput);
}

// Finds the copy's own port by name; a member-wise copy would keep pointing at the source's port.
VxModelComponentMouseScroll::VxModelComponentMouseScroll(const VxModelComponentMouseScroll& source)
    : VxModelComponent(source), m_scroll(boundAttribute<VxAttributePoint>(*this, "Scroll"))
{
}

engine::Vec2 VxModelComponentMouseScroll::scroll() const
{
    return valueOf(m_scroll);
}
