/*
 * Adds two attributes behind those of the plain button and reads them back: a new button creates
 * them under fixed names, and a copy finds them again by those names.
 */
#include "models/buttons/VxBaseModelObjectButtonCharacterUnlock.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

VxBaseModelObjectButtonCharacterUnlock::VxBaseModelObjectButtonCharacterUnlock(const std::string& name)
    : VxModelObjectButton(name), m_character(new VxAttributeStringList("Character", this)),
      m_showWhenSelected(new VxAttributeBool("Show When Selected", this))
{
}

// The pointers are looked up in the new button, as copying them would leave them aimed at the
// source's attributes.
VxBaseModelObjectButtonCharacterUnlock::VxBaseModelObjectButtonCharacterUnlock(
    const VxBaseModelObjectButtonCharacterUnlock& source)
    : VxModelObjectButton(source), m_character(boundAttribute<VxAttributeStringList>(*this, "Character")),
      m_showWhenSelected(boundAttribute<VxAttributeBool>(*this, "Show When Selected"))
{
}

std::string VxBaseModelObjectButtonCharacterUnlock::character() const
{
    return valueOf(m_character);
}

bool VxBaseModelObjectButtonCharacterUnlock::showWhenSelected() const
{
    return valueOf(m_showWhenSelected);
}
