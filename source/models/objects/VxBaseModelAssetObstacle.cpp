/*
 * Sets up the two animations and three sounds of an obstacle model and reads them back. Creation
 * and copying both aim the five pointers at attributes of this very model, looked up by name in
 * the case of a copy. The getters then return, through valueOf, the resource behind each
 * attribute.
 */
#include "models/objects/VxBaseModelAssetObstacle.h"

#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"

VxBaseModelAssetObstacle::VxBaseModelAssetObstacle(const std::string& name) : VxModelAsset(name)
{
    m_idleAnimation = new VxAttributeAnimation("Idle Animation", this);
    m_defeatedAnimation = new VxAttributeAnimation("Defeated Animation", this);
    m_idleSound = new VxAttributeSound("Idle Sound", this);
    m_deathSound = new VxAttributeSound("Death Sound", this);
    // Spelled with a capital U in both constructors, unlike the getter wakeupSound().
    m_wakeUpSound = new VxAttributeSound("WakeUp Sound", this);
}

// The base copy comes first because the lookups search *this; pointers taken over from source
// would keep reading the source's animations and sounds.
VxBaseModelAssetObstacle::VxBaseModelAssetObstacle(const VxBaseModelAssetObstacle& source)
    : VxModelAsset(source), m_idleAnimation(boundAttribute<VxAttributeAnimation>(*this, "Idle Animation")),
      m_defeatedAnimation(boundAttribute<VxAttributeAnimation>(*this, "Defeated Animation")),
      m_idleSound(boundAttribute<VxAttributeSound>(*this, "Idle Sound")),
      m_deathSound(boundAttribute<VxAttributeSound>(*this, "Death Sound")),
      m_wakeUpSound(boundAttribute<VxAttributeSound>(*this, "WakeUp Sound"))
{
}

std::shared_ptr<VxModelAnimation> VxBaseModelAssetObstacle::idleAnimation() const
{
    return valueOf(m_idleAnimation);
}

std::shared_ptr<VxModelAnimation> VxBaseModelAssetObstacle::defeatedAnimation() const
{
    return valueOf(m_defeatedAnimation);
}

std::shared_ptr<VxModelSound> VxBaseModelAssetObstacle::idleSound() const
{
    return valueOf(m_idleSound);
}

std::shared_ptr<VxModelSound> VxBaseModelAssetObstacle::deathSound() const
{
    return valueOf(m_deathSound);
}

std::shared_ptr<VxModelSound> VxBaseModelAssetObstacle::wakeupSound() const
{
    return valueOf(m_wakeUpSound);
}
