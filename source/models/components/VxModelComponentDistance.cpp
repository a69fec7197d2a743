/*
 * Holds a distance to cover and the signal for having covered it. The class measures nothing:
 * reached() returns the stored signal and does not compare anything with target().
 */
#include "models/components/VxModelComponentDistance.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentDistance, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentDistance()
{
    return adoptModel(new VxModelComponentDistance("Distance"));
}

VxModelComponentDistance::VxModelComponentDistance(const std::string& name)
    : VxModelComponent(name), m_reached(new VxAttributeBool("Reached", this)),
      m_target(new VxAttributeFloat("Target", this))
{
    // Reached is the sending side; Target gets neither a connection type nor a starting value
    // here.
    m_reached->setConnectionType(kConnectionOutput, true);
}

// The names must match those in the constructor above for the lookups to find the attributes.
VxModelComponentDistance::VxModelComponentDistance(const VxModelComponentDistance& source)
    : VxModelComponent(source), m_reached(boundAttribute<VxAttributeBool>(*this, "Reached")),
      m_target(boundAttribute<VxAttributeFloat>(*this, "Target"))
{
}

bool VxModelComponentDistance::reached() const
{
    return valueOf(m_reached);
}

float VxModelComponentDistance::target() const
{
    return valueOf(m_target);
}
