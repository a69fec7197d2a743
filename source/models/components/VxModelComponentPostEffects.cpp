/*
 * Holds the switch of a scene's full-screen effects as one input attribute, which can be read as
 * its current value or as its state at the start.
 */
#include "models/components/VxModelComponentPostEffects.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentPostEffects, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentPostEffects()
{
    return adoptModel(new VxModelComponentPostEffects("Post Effects"));
}

VxModelComponentPostEffects::VxModelComponentPostEffects(const std::string& name)
    : VxModelComponent(name), m_enabled(new VxAttributeBool("Enabled", this))
{
    // Starts as true, so a new model with nothing connected to "Enabled" counts as on at the
    // start.
    m_enabled->setValue(true, true);
    m_enabled->setConnectionType(kConnectionInput, true);
}

VxModelComponentPostEffects::VxModelComponentPostEffects(const VxModelComponentPostEffects& source)
    : VxModelComponent(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled"))
{
}

bool VxModelComponentPostEffects::enabled() const
{
    return valueOf(m_enabled);
}

bool VxModelComponentPostEffects::enabledAtStart() const
{
    return isOnAtStart(m_enabled);
}
