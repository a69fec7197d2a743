/*
 * Models the removal of an entity as one bool input, "Enabled". It stores and reads the signal
 * only; the removal itself is not done here.
 */
#include "models/components/VxModelComponentRemove.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentRemove, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentRemove()
{
    return adoptModel(new VxModelComponentRemove("Remove"));
}

VxModelComponentRemove::VxModelComponentRemove(const std::string& name)
    : VxModelComponent(name), m_enabled(new VxAttributeBool("Enabled", this))
{
    m_enabled->setConnectionType(kConnectionInput, true);
}

// Binds to the copy's own input by name, so the two models do not share an attribute.
VxModelComponentRemove::VxModelComponentRemove(const VxModelComponentRemove& source)
    : VxModelComponent(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled"))
{
}

bool VxModelComponentRemove::enabled() const
{
    return valueOf(m_enabled);
}
