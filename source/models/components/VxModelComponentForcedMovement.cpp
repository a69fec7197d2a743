/*
 * Keeps three tunable floats as named attributes of the model and reads them back through getters.
 * The name constructor creates the attributes with their defaults, while the copy constructor
 * looks up the copy's own by name. Both must therefore use identical strings, including "Froce
 * Min" as spelled.
 */
#include "models/components/VxModelComponentForcedMovement.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentForcedMovement, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentForcedMovement()
{
    return adoptModel(new VxModelComponentForcedMovement("Forced Movement"));
}

VxModelComponentForcedMovement::VxModelComponentForcedMovement(const std::string& name) : VxModelComponent(name)
{
    m_forceMin = new VxAttributeFloat("Froce Min", this);
    m_forceMax = new VxAttributeFloat("Force Max", this);
    m_forceIncrease = new VxAttributeFloat("Force Increase", this);
    m_forceMin->setValue(3.0f, true);
    m_forceMax->setValue(10.0f, true);
    m_forceIncrease->setValue(0.1f, true);
}

// The base copy runs first because the lookups search this object. Copying the source's pointers
// instead would make the copy read the source's attributes.
VxModelComponentForcedMovement::VxModelComponentForcedMovement(const VxModelComponentForcedMovement& source)
    : VxModelComponent(source), m_forceMin(boundAttribute<VxAttributeFloat>(*this, "Froce Min")),
      m_forceMax(boundAttribute<VxAttributeFloat>(*this, "Force Max")),
      m_forceIncrease(boundAttribute<VxAttributeFloat>(*this, "Force Increase"))
{
}

float VxModelComponentForcedMovement::forceMin() const
{
    return valueOf(m_forceMin);
}

float VxModelComponentForcedMovement::forceMax() const
{
    return valueOf(m_forceMax);
}

float VxModelComponentForcedMovement::forceIncrease() const
{
    return valueOf(m_forceIncrease);
}
