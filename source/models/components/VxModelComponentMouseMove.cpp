/*
 * Models the mouse pointer as a single output port holding a point. The constructor from a name
 * creates the port, and position() reads its value.
 */
#include "models/components/VxModelComponentMouseMove.h"

#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMouseMove, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMouseMove()
{
    return adoptModel(new VxModelComponentMouseMove("Mouse Move"));
}

VxModelComponentMouseMove::VxModelComponentMouseMove(const std::string& name) : VxModelComponent(name)
{
    m_position = newPortAttribute<VxAttributePoint>("Position", this, kConnectionOutput);
}

// The name must stay equal to the one above, since the copy finds its port by it.
VxModelComponentMouseMove::VxModelComponentMouseMove(const VxModelComponentMouseMove& source)
    : VxModelComponent(source), m_position(boundAttribute<VxAttributePoint>(*this, "Position"))
{
}

engine::Vec2 VxModelComponentMouseMove::position() const
{
    return valueOf(m_position);
}
