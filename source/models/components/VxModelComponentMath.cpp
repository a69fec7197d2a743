/*
 * Stores a math component's operator choice, its two float inputs and its float output as
 * attributes. The constructor from a name creates them and gives the ports their roles; the copy
 * constructor creates none and finds them by name in the copied model. The getters read the
 * current values, and no arithmetic is done here.
 */
#include "models/components/VxModelComponentMath.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentMath, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentMath()
{
    return adoptModel(new VxModelComponentMath("Math"));
}

VxModelComponentMath::VxModelComponentMath(const std::string& name)
    : VxModelComponent(name), m_operators(new VxAttributeStringList("Operators", this)),
      m_a(new VxAttributeFloat("A", this)), m_b(new VxAttributeFloat("B", this)),
      m_result(new VxAttributeFloat(" ", this))
{
    m_a->setConnectionType(kConnectionInput, true);
    m_b->setConnectionType(kConnectionInput, true);
    m_result->setConnectionType(kConnectionOutput, true);
}

// A member-wise copy would leave these pointers on the source's attributes. The names must match
// the first constructor's, down to the single blank of the result.
VxModelComponentMath::VxModelComponentMath(const VxModelComponentMath& source)
    : VxModelComponent(source), m_operators(boundAttribute<VxAttributeStringList>(*this, "Operators")),
      m_a(boundAttribute<VxAttributeFloat>(*this, "A")), m_b(boundAttribute<VxAttributeFloat>(*this, "B")),
      m_result(boundAttribute<VxAttributeFloat>(*this, " "))
{
}

std::string VxModelComponentMath::operators() const
{
    return valueOf(m_operators);
}

float VxModelComponentMath::a() const
{
    return valueOf(m_a);
}

float VxModelComponentMath::b() const
{
    return valueOf(m_b);
}

float VxModelComponentMath::result() const
{
    return valueOf(m_result);
}
