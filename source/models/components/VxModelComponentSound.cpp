/*
 * Builds the settings of a sound component: an input port, the sound to play and two flags. The
 * name constructor creates them, the copy constructor finds them again by name, and the getters
 * read them through valueOf.
 */
#include "models/components/VxModelComponentSound.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentSound, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentSound()
{
    return adoptModel(new VxModelComponentSound("Sound"));
}

// Statement order decides creation order here: "Enable" is made first although the header declares
// m_sound first. Moving these into an initialiser list would create "Sound" before it.
VxModelComponentSound::VxModelComponentSound(const std::string& name) : VxModelComponent(name)
{
    // The runtime component finds its port by the name "Enable".
    m_enable = newPortAttribute<VxAttributeBool>("Enable", this, kConnectionInput);
    m_sound = new VxAttributeSound("Sound", this);
    m_looped = new VxAttributeBool("Looped", this);
    m_overlapping = new VxAttributeBool("Overlapping", this);
    // Overlapping is on in a new model, while no value is set here for the other attributes.
    m_overlapping->setValue(true, false);
}

VxModelComponentSound::VxModelComponentSound(const VxModelComponentSound& source)
    : VxModelComponent(source), m_sound(boundAttribute<VxAttributeSound>(*this, "Sound")),
      m_enable(boundAttribute<VxAttributeBool>(*this, "Enable")),
      m_looped(boundAttribute<VxAttributeBool>(*this, "Looped")),
      m_overlapping(boundAttribute<VxAttributeBool>(*this, "Overlapping"))
{
}

std::shared_ptr<VxModelSound> VxModelComponentSound::sound() const
{
    return valueOf(m_sound);
}

bool VxModelComponentSound::enable() const
{
    return valueOf(m_enable);
}

bool VxModelComponentSound::looped() const
{
    return valueOf(m_looped);
}

bool VxModelComponentSound::overlapping() const
{
    return valueOf(m_overlapping);
}
