/*
 * Keeps the settings of a spawning component, two of them ports: "Enabled" comes in and "Object"
 * goes out. Most getters return the stored value, but the rate can be read in two ways, as stored
 * or with its random spread applied.
 */
#include "models/components/VxModelComponentSpawner.h"

#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/components/VxComponentPort.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentSpawner, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentSpawner()
{
    return adoptModel(new VxModelComponentSpawner("Spawner"));
}

VxModelComponentSpawner::VxModelComponentSpawner(const std::string& name) : VxModelComponent(name)
{
    m_enabled = newPortAttribute<VxAttributeBool>("Enabled", this, kConnectionInput);
    // A plain attribute that serves as an output port; this class has no getter for its value.
    m_object = newPortAttribute<VxAttribute>("Object", this, kConnectionOutput);
    m_spawnRateValue = new VxAttributeFloat("Spawn Rate", this, 1);
    m_spawnAction = new VxAttributeStringList("Spawn Action", this);
    m_spawnAsset = new VxAttributeStringList("Spawn Asset", this);
    // A new model starts at a rate of one, which the copy constructor does not set again.
    m_spawnRateValue->setValue(1.0f, true);
}

VxModelComponentSpawner::VxModelComponentSpawner(const VxModelComponentSpawner& source)
    : VxModelComponent(source), m_enabled(boundAttribute<VxAttributeBool>(*this, "Enabled")),
      m_object(boundAttribute<VxAttribute>(*this, "Object")),
      m_spawnRateValue(boundAttribute<VxAttributeFloat>(*this, "Spawn Rate")),
      m_spawnAction(boundAttribute<VxAttributeStringList>(*this, "Spawn Action")),
      m_spawnAsset(boundAttribute<VxAttributeStringList>(*this, "Spawn Asset"))
{
}

bool VxModelComponentSpawner::enabled() const
{
    return valueOf(m_enabled);
}

float VxModelComponentSpawner::spawnRateValue() const
{
    return valueOf(m_spawnRateValue);
}

std::string VxModelComponentSpawner::spawnAction() const
{
    return valueOf(m_spawnAction);
}

std::string VxModelComponentSpawner::spawnAsset() const
{
    return valueOf(m_spawnAsset);
}

// With a value of 2 and a variable value of 0.5 the result lies between 1.5 and 2.5. Two calls may
// differ, so a caller that needs one figure throughout must keep it. Without the attribute the
// rate is zero.
float VxModelComponentSpawner::spawnRate() const
{
    return m_spawnRateValue ? m_spawnRateValue->randomValue() : 0.0f;
}

// Changes the centre of the spread that spawnRate draws from; without the attribute the call does
// nothing.
void VxModelComponentSpawner::setSpawnRate(float rate)
{
    if (m_spawnRateValue) {
        m_spawnRateValue->setValue(rate, false);
    }
}
