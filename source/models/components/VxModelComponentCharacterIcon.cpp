/*
 * Keeps one animation for each of three states of a character's icon. The constructors create the
 * attributes or, in a copy, find them again by name, and the getters return what they hold; which
 * state applies is not decided here.
 */
#include "models/components/VxModelComponentCharacterIcon.h"

#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/resources/VxModelAnimation.h"

VX_DEFINE_MODEL_CLASS(VxModelComponentCharacterIcon, VxModelComponent)

std::shared_ptr<VxModel> createVxModelComponentCharacterIcon()
{
    return adoptModel(new VxModelComponentCharacterIcon("Character Icon"));
}

VxModelComponentCharacterIcon::VxModelComponentCharacterIcon(const std::string& name) : VxModelComponent(name)
{
    // The three attributes share one class, so swapping two of these names or members would still
    // compile and return the wrong icon. No animation is assigned here.
    m_regularIcon = new VxAttributeAnimation("Regular Icon", this);
    m_lockedIcon = new VxAttributeAnimation("Locked Icon", this);
    m_selectedIcon = new VxAttributeAnimation("Selected Icon", this);
}

// The base is initialized before the members, so the lookups run on an object whose base part is
// already copied.
VxModelComponentCharacterIcon::VxModelComponentCharacterIcon(const VxModelComponentCharacterIcon& source)
    : VxModelComponent(source), m_regularIcon(boundAttribute<VxAttributeAnimation>(*this, "Regular Icon")),
      m_lockedIcon(boundAttribute<VxAttributeAnimation>(*this, "Locked Icon")),
      m_selectedIcon(boundAttribute<VxAttributeAnimation>(*this, "Selected Icon"))
{
}

std::shared_ptr<VxModelAnimation> VxModelComponentCharacterIcon::regularIcon() const
{
    return valueOf(m_regularIcon);
}

std::shared_ptr<VxModelAnimation> VxModelComponentCharacterIcon::lockedIcon() const
{
    return valueOf(m_lockedIcon);
}

std::shared_ptr<VxModelAnimation> VxModelComponentCharacterIcon::selectedIcon() const
{
    return valueOf(m_selectedIcon);
}
