/*
 * Extends the button's attribute list with the pictures, purchase terms and destination of a
 * lockable button, and reads them back. All ten attributes are created without an owner and then
 * inserted behind a chosen neighbour, because they belong in the middle of the list and not at its
 * end. A copy finds them by name. No locked or bought state is kept here; the getters only return
 * stored settings.
 */
#include "models/buttons/VxBaseModelObjectLockButton.h"

#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/resources/VxModelSpriteContainer.h"

VxBaseModelObjectLockButton::VxBaseModelObjectLockButton(const std::string& name)
    : VxModelObjectButton(name), m_lockedImage(new VxAttributeSprite("Locked Image", nullptr)),
      m_lockedImageSelected(new VxAttributeSprite("Locked Image Selected", nullptr)),
      m_unlock(new VxAttributeStringList("Unlock", nullptr)), m_price(new VxAttributeFloat("Price", nullptr)),
      m_storeIdentifier(new VxAttributeString("Store Identifier", nullptr)),
      m_destination(new VxAttributeStringList("Destination", nullptr)),
      m_world(new VxAttributeStringList("World", nullptr)), m_scene(new VxAttributeStringList("Scene", nullptr)),
      m_autoFollow(new VxAttributeBool("Auto Follow", nullptr)), m_autoLock(new VxAttributeBool("Auto Lock", nullptr))
{
    // Each one directly behind its predecessor in the button's list.
    const std::pair<VxBaseAttribute*, VxBaseAttribute*> placements[] = {
        {m_lockedImage, m_imageSelected},
        {m_lockedImageSelected, m_lockedImage},
        {m_unlock, m_action},
        {m_price, m_unlock},
        {m_storeIdentifier, m_price},
        {m_destination, m_storeIdentifier},
        {m_world, m_destination},
        {m_scene, m_world},
        {m_autoFollow, m_scene},
        {m_autoLock, m_autoFollow},
    };
    // The rows must stay in this order, as a predecessor has to be in the list before its index is
    // asked for. The index is looked up anew in each pass because earlier insertions shift later
    // attributes. If "Action" stands at 7 when its turn comes, "Unlock" goes to 8, "Price" to 9
    // and so on to "Auto Lock" at 15, and whatever followed "Action" ends up at 16.
    for (const auto& [attribute, predecessor] : placements) {
        addAttribute(attribute, attributeIndex(predecessor) + 1);
    }
}

// The action keeps its name in this kind, so the button's copy has already bound it and only the
// ten new members are looked up. The names must match those given in the constructor above.
VxBaseModelObjectLockButton::VxBaseModelObjectLockButton(const VxBaseModelObjectLockButton& source)
    : VxModelObjectButton(source), m_lockedImage(boundAttribute<VxAttributeSprite>(*this, "Locked Image")),
      m_lockedImageSelected(boundAttribute<VxAttributeSprite>(*this, "Locked Image Selected")),
      m_unlock(boundAttribute<VxAttributeStringList>(*this, "Unlock")),
      m_price(boundAttribute<VxAttributeFloat>(*this, "Price")),
      m_storeIdentifier(boundAttribute<VxAttributeString>(*this, "Store Identifier")),
      m_destination(boundAttribute<VxAttributeStringList>(*this, "Destination")),
      m_world(boundAttribute<VxAttributeStringList>(*this, "World")),
      m_scene(boundAttribute<VxAttributeStringList>(*this, "Scene")),
      m_autoFollow(boundAttribute<VxAttributeBool>(*this, "Auto Follow")),
      m_autoLock(boundAttribute<VxAttributeBool>(*this, "Auto Lock"))
{
}

std::shared_ptr<VxModelSpriteContainer> VxBaseModelObjectLockButton::lockedImage() const
{
    return valueOf(m_lockedImage);
}

std::shared_ptr<VxModelSpriteContainer> VxBaseModelObjectLockButton::lockedImageSelected() const
{
    return valueOf(m_lockedImageSelected);
}

std::string VxBaseModelObjectLockButton::unlock() const
{
    return valueOf(m_unlock);
}

float VxBaseModelObjectLockButton::price() const
{
    return valueOf(m_price);
}

std::string VxBaseModelObjectLockButton::storeIdentifier() const
{
    return valueOf(m_storeIdentifier);
}

std::string VxBaseModelObjectLockButton::destination() const
{
    return valueOf(m_destination);
}

std::string VxBaseModelObjectLockButton::world() const
{
    return valueOf(m_world);
}

std::string VxBaseModelObjectLockButton::scene() const
{
    return valueOf(m_scene);
}

std::uint32_t VxBaseModelObjectLockButton::sceneId() const
{
    // Reads the same attribute as scene(), but as a number: "42" gives 42.
    return unsignedNumberFromText(valueOf(m_scene));
}

bool VxBaseModelObjectLockButton::autoFollow() const
{
    return valueOf(m_autoFollow);
}

bool VxBaseModelObjectLockButton::autoLock() const
{
    return valueOf(m_autoLock);
}
