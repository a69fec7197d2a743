/*
 * Holds a 2D asset's health settings as attributes, plus one plain field, livesLeft, that changes
 * apart from them. The name constructor creates the attributes and the copy constructor finds the
 * copy's own by name. Health and lives are stored as floats and become whole numbers only when
 * read.
 */
#include "models/components/VxModelComponentHealth.h"

#include "core/VxModelIdentity.h"
#include "core/VxWholeNumber.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentHealth, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentHealth()
{
    return adoptModel(new VxModelComponentHealth("Health"));
}

// Only health and lives get a default here; the other attributes keep whatever value they are
// created with.
VxModelComponentHealth::VxModelComponentHealth(const std::string& name)
    : VxModelComponent(name), m_takingDamageAnimation(new VxAttributeAnimation("Taking Damage Anim.", this)),
      m_takingDamageSound(new VxAttributeSound("Taking Damage Sound", this)),
      m_deathDelay(new VxAttributeFloat("Death Delay", this)), m_health(new VxAttributeFloat("Health", this)),
      m_lives(new VxAttributeFloat("Lives", this))
{
    m_health->setValue(1.0f, true);
    m_lives->setValue(1.0f, true);
}

VxModelComponentHealth::VxModelComponentHealth(const VxModelComponentHealth& source)
    : VxModelComponent(source),
      m_takingDamageAnimation(boundAttribute<VxAttributeAnimation>(*this, "Taking Damage Anim.")),
      m_takingDamageSound(boundAttribute<VxAttributeSound>(*this, "Taking Damage Sound")),
      m_deathDelay(boundAttribute<VxAttributeFloat>(*this, "Death Delay")),
      m_health(boundAttribute<VxAttributeFloat>(*this, "Health")),
      m_lives(boundAttribute<VxAttributeFloat>(*this, "Lives"))
{
    // livesLeft is no attribute, so no lookup restores it. Without this line the member
    // initializer would apply, and a copy of a model with 3 lives left would start at 1.
    livesLeft = source.livesLeft;
}

std::shared_ptr<VxModelAnimation> VxModelComponentHealth::takingDamageAnimation() const
{
    return valueOf(m_takingDamageAnimation);
}

std::shared_ptr<VxModelSound> VxModelComponentHealth::takingDamageSound() const
{
    return valueOf(m_takingDamageSound);
}

float VxModelComponentHealth::deathDelay() const
{
    return valueOf(m_deathDelay);
}

// The fraction is dropped, not rounded: 2.9 gives 2 and -0.5 gives 0.
std::int32_t VxModelComponentHealth::health() const
{
    return wholeInt32(valueOf(m_health));
}

std::int32_t VxModelComponentHealth::lives() const
{
    return wholeInt32(valueOf(m_lives));
}
