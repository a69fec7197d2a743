/*
 * Gives component models their common output port, created in a new model and found again by name
 * in a copy.
 */
#include "models/components/VxBaseModelComponent.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttribute.h"

VxBaseModelComponent::VxBaseModelComponent(const std::string& name) : VxModel(name)
{
    m_self = new VxAttribute("Self", this, 0);
    // Group copying follows links only from attributes of this connection type.
    m_self->setConnectionType(kConnectionOutput, true);
}

VxBaseModelComponent::VxBaseModelComponent(const VxBaseModelComponent& source)
    : VxModel(source), m_self(boundAttribute<VxAttribute>(*this, "Self"))
{
}
