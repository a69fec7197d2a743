/*
 * Stores a damage amount and its delay, readable and writable from code. Both constructors fill
 * the two members, by creation or by lookup after the base copy, and the getters and setters then
 * work through them.
 */
#include "models/components/VxModelComponentDamage.h"

#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentDamage, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentDamage()
{
    return adoptModel(new VxModelComponentDamage("Damage"));
}

VxModelComponentDamage::VxModelComponentDamage(const std::string& name) : VxModelComponent(name)
{
    m_damage = new VxAttributeFloat("Damage", this);
    m_damageDelay = new VxAttributeFloat("Damage delay", this);
    // Only the damage gets a starting value here; the delay keeps its attribute's own.
    m_damage->setValue(1.0f, true);
}

VxModelComponentDamage::VxModelComponentDamage(const VxModelComponentDamage& source)
    : VxModelComponent(source), m_damage(boundAttribute<VxAttributeFloat>(*this, "Damage")),
      m_damageDelay(boundAttribute<VxAttributeFloat>(*this, "Damage delay"))
{
}

float VxModelComponentDamage::damage() const
{
    return valueOf(m_damage);
}

float VxModelComponentDamage::damageDelay() const
{
    return valueOf(m_damageDelay);
}

void VxModelComponentDamage::setDamage(std::int32_t damage)
{
    // Without an attribute the call does nothing.
    if (m_damage) {
        // A float holds whole numbers exactly up to 16777216, so a damage of 16777217 is stored as
        // 16777216.
        m_damage->setValue(static_cast<float>(damage), false);
    }
}

void VxModelComponentDamage::setDamageDelay(float delay)
{
    if (m_damageDelay) {
        m_damageDelay->setValue(delay, false);
    }
}
