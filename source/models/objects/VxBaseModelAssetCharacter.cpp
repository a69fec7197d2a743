/*
 * Connects the named attributes of a character model to typed getters. One constructor creates the
 * attributes and keeps a pointer to each; the copy constructor lets the asset base copy first and
 * then looks the same names up in the new object. After either one, a getter passes its pointer to
 * valueOf and returns the result. The attribute names tie the two constructors together, which
 * makes a rename a change in two places.
 */
#include "models/objects/VxBaseModelAssetCharacter.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"

// The base is constructed before the body runs, so this can already serve as the model each
// attribute is given. The attributes are created in the order of these statements, which is not
// that of the member declarations: "Jump Sound" comes first among the sounds here, while
// m_groundCollision leads them in the header.
VxBaseModelAssetCharacter::VxBaseModelAssetCharacter(const std::string& name) : VxModelAsset(name)
{
    m_defaultAnimation = new VxAttributeAnimation("Default Animation", this);
    m_shootingAnimation = new VxAttributeAnimation("Shooting Animation", this);
    m_bulletAnimation = new VxAttributeAnimation("Bullet Animation", this);
    m_jumpAnimation = new VxAttributeAnimation("Jump Animation", this);
    m_moveAnimation = new VxAttributeAnimation("Move Animation", this);
    m_defeatedAnimation = new VxAttributeAnimation("Defeated Animation", this);
    m_jumpSound = new VxAttributeSound("Jump Sound", this);
    m_shootSound = new VxAttributeSound("Shoot Sound", this);
    m_defeatedSound = new VxAttributeSound("Defeated Sound", this);
    m_groundCollision = new VxAttributeSound("Ground Collision", this);
    m_castShadow = new VxAttributeBool("Cast Shadow", this);
    m_autoTilt = new VxAttributeBool("Auto Tilt", this);
    m_gameOverDelay = new VxAttributeFloat("Game Over Delay", this);
    m_cameraShake = new VxAttributeFloat("Camera Shake", this);
    m_cameraFlash = new VxAttributeFloat("Camera Flash", this);
    m_fallAttribute = new VxAttributeFloat("Fall Attribute", this);
    m_purchaseMethod = new VxAttributeStringList("Purchase Method", this);
    m_adNetwork = new VxAttributeStringList("Ad Network", this);
    m_storeIdentifier = new VxAttributeString("Store Identifier", this);
    m_webLink = new VxAttributeString("Web Link", this);
    m_price = new VxAttributeFloat("Price", this);
    // The one start value set here; the other attributes keep what their own constructors gave
    // them, as "Auto Tilt" does.
    m_castShadow->setValue(true, true);
}

// Copying the bare pointers would leave them on the source's attributes, and the getters of the
// copy would then follow the source. The base is therefore copied first and each pointer is bound
// by name within *this. The names are plain strings, so a spelling that differs from the other
// constructor still compiles; change both together. Since the names decide, this list need not
// follow the order of creation.
VxBaseModelAssetCharacter::VxBaseModelAssetCharacter(const VxBaseModelAssetCharacter& source)
    : VxModelAsset(source), m_defaultAnimation(boundAttribute<VxAttributeAnimation>(*this, "Default Animation")),
      m_shootingAnimation(boundAttribute<VxAttributeAnimation>(*this, "Shooting Animation")),
      m_bulletAnimation(boundAttribute<VxAttributeAnimation>(*this, "Bullet Animation")),
      m_jumpAnimation(boundAttribute<VxAttributeAnimation>(*this, "Jump Animation")),
      m_moveAnimation(boundAttribute<VxAttributeAnimation>(*this, "Move Animation")),
      m_defeatedAnimation(boundAttribute<VxAttributeAnimation>(*this, "Defeated Animation")),
      m_groundCollision(boundAttribute<VxAttributeSound>(*this, "Ground Collision")),
      m_jumpSound(boundAttribute<VxAttributeSound>(*this, "Jump Sound")),
      m_shootSound(boundAttribute<VxAttributeSound>(*this, "Shoot Sound")),
      m_defeatedSound(boundAttribute<VxAttributeSound>(*this, "Defeated Sound")),
      m_gameOverDelay(boundAttribute<VxAttributeFloat>(*this, "Game Over Delay")),
      m_cameraShake(boundAttribute<VxAttributeFloat>(*this, "Camera Shake")),
      m_cameraFlash(boundAttribute<VxAttributeFloat>(*this, "Camera Flash")),
      m_fallAttribute(boundAttribute<VxAttributeFloat>(*this, "Fall Attribute")),
      m_castShadow(boundAttribute<VxAttributeBool>(*this, "Cast Shadow")),
      m_autoTilt(boundAttribute<VxAttributeBool>(*this, "Auto Tilt")),
      m_purchaseMethod(boundAttribute<VxAttributeStringList>(*this, "Purchase Method")),
      m_adNetwork(boundAttribute<VxAttributeStringList>(*this, "Ad Network")),
      m_storeIdentifier(boundAttribute<VxAttributeString>(*this, "Store Identifier")),
      m_webLink(boundAttribute<VxAttributeString>(*this, "Web Link")),
      m_price(boundAttribute<VxAttributeFloat>(*this, "Price"))
{
}

// Reads the same attribute that idleAnimationAttribute() hands to the asset base, so a change to
// "Default Animation" concerns both.
std::shared_ptr<VxModelAnimation> VxBaseModelAssetCharacter::defaultAnimation() const
{
    return valueOf(m_defaultAnimation);
}

std::shared_ptr<VxModelAnimation> VxBaseModelAssetCharacter::shootingAnimation() const
{
    return valueOf(m_shootingAnimation);
}

// The result is a sound, not a collision shape: the member is a VxAttributeSound.
std::shared_ptr<VxModelSound> VxBaseModelAssetCharacter::groundCollision() const
{
    return valueOf(m_groundCollision);
}

std::shared_ptr<VxModelSound> VxBaseModelAssetCharacter::jumpSound() const
{
    return valueOf(m_jumpSound);
}

std::shared_ptr<VxModelSound> VxBaseModelAssetCharacter::shootSound() const
{
    return valueOf(m_shootSound);
}

float VxBaseModelAssetCharacter::gameOverDelay() const
{
    return valueOf(m_gameOverDelay);
}

float VxBaseModelAssetCharacter::cameraShake() const
{
    return valueOf(m_cameraShake);
}

float VxBaseModelAssetCharacter::cameraFlash() const
{
    return valueOf(m_cameraFlash);
}

bool VxBaseModelAssetCharacter::castShadow() const
{
    return valueOf(m_castShadow);
}

float VxBaseModelAssetCharacter::price() const
{
    return valueOf(m_price);
}

std::string VxBaseModelAssetCharacter::webLink() const
{
    return valueOf(m_webLink);
}

// Gives a single text although the attribute is a string list; callers compare it with the "k..."
// texts named in the header, not with an index.
std::string VxBaseModelAssetCharacter::purchaseMethod() const
{
    return valueOf(m_purchaseMethod);
}

std::string VxBaseModelAssetCharacter::storeIdentifier() const
{
    return valueOf(m_storeIdentifier);
}

std::shared_ptr<VxModelAnimation> VxBaseModelAssetCharacter::bulletAnimation() const
{
    return valueOf(m_bulletAnimation);
}

std::shared_ptr<VxModelAnimation> VxBaseModelAssetCharacter::jumpAnimation() const
{
    return valueOf(m_jumpAnimation);
}

std::shared_ptr<VxModelAnimation> VxBaseModelAssetCharacter::moveAnimation() const
{
    return valueOf(m_moveAnimation);
}

std::shared_ptr<VxModelAnimation> VxBaseModelAssetCharacter::defeatedAnimation() const
{
    return valueOf(m_defeatedAnimation);
}

std::shared_ptr<VxModelSound> VxBaseModelAssetCharacter::defeatedSound() const
{
    return valueOf(m_defeatedSound);
}

float VxBaseModelAssetCharacter::fallAttribute() const
{
    return valueOf(m_fallAttribute);
}

bool VxBaseModelAssetCharacter::autoTilt() const
{
    return valueOf(m_autoTilt);
}
