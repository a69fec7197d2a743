/*
 * Exposes keyboard movement as two float outputs. The name constructor creates both as ports and
 * the copy constructor finds the copy's own by the names "X" and "Y". The getters return what the
 * attributes hold at the time of the call; no key is read here.
 */
#include "models/components/VxModelComponentKeyMove.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentKeyMove, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentKeyMove()
{
    return adoptModel(new VxModelComponentKeyMove("Keyboard Move"));
}

VxModelComponentKeyMove::VxModelComponentKeyMove(const std::string& name) : VxModelComponent(name)
{
    m_x = newPortAttribute<VxAttributeFloat>("X", this, kConnectionOutput);
    m_y = newPortAttribute<VxAttributeFloat>("Y", this, kConnectionOutput);
}

VxModelComponentKeyMove::VxModelComponentKeyMove(const VxModelComponentKeyMove& source)
    : VxModelComponent(source), m_x(boundAttribute<VxAttributeFloat>(*this, "X")),
      m_y(boundAttribute<VxAttributeFloat>(*this, "Y"))
{
}

float VxModelComponentKeyMove::x() const
{
    return valueOf(m_x);
}

float VxModelComponentKeyMove::y() const
{
    return valueOf(m_y);
}
