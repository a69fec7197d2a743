/*
 * Holds the settings of the character selector as named attributes and reads them back as plain
 * values or as shared animation and sound models. A new object creates the attributes and gives
 * some of them defaults, while a copy binds to the attributes its base already holds. The getters
 * then read through the pointers bound by either constructor, and the label font takes one more
 * step from text to number.
 */
#include "models/objects/VxBaseModelObjectCharacterSelector.h"

#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"

VxBaseModelObjectCharacterSelector::VxBaseModelObjectCharacterSelector(const std::string& name)
    : VxModelObject(name), m_labelVisibility(new VxAttributeBool("Label Visibility", this)),
      m_labelVerticalSpacing(new VxAttributeFloat("Label Vertical Spacing", this)),
      m_labelName(new VxAttributeStringList("Label Name", this)),
      m_unlockButton(new VxAttributeAnimation("Unlock Button", this)),
      m_unlockYes(new VxAttributeSound("Unlock Yes", this)), m_unlockNo(new VxAttributeSound("Unlock No", this)),
      m_unlockSuggestion(new VxAttributeAnimation("Unlock Suggestion", this)),
      m_spread(new VxAttributeFloat("Spread", this))
{
    // Only these three attributes get a default here; the label name and the unlock pictures and
    // sounds stay as their attribute constructors leave them.
    m_labelVisibility->setValue(true, true);
    m_labelVerticalSpacing->setValue(100.0f, true);
    m_spread->setValue(100.0f, true);
}

// The base copy has to come first, since the lookups search this object's attributes by name.
// Copying the source's pointers instead would tie this object to attributes of another model, so a
// new attribute needs an entry in both constructors.
VxBaseModelObjectCharacterSelector::VxBaseModelObjectCharacterSelector(const VxBaseModelObjectCharacterSelector& source)
    : VxModelObject(source), m_labelVisibility(boundAttribute<VxAttributeBool>(*this, "Label Visibility")),
      m_labelVerticalSpacing(boundAttribute<VxAttributeFloat>(*this, "Label Vertical Spacing")),
      m_labelName(boundAttribute<VxAttributeStringList>(*this, "Label Name")),
      m_unlockButton(boundAttribute<VxAttributeAnimation>(*this, "Unlock Button")),
      m_unlockYes(boundAttribute<VxAttributeSound>(*this, "Unlock Yes")),
      m_unlockNo(boundAttribute<VxAttributeSound>(*this, "Unlock No")),
      m_unlockSuggestion(boundAttribute<VxAttributeAnimation>(*this, "Unlock Suggestion")),
      m_spread(boundAttribute<VxAttributeFloat>(*this, "Spread"))
{
}

bool VxBaseModelObjectCharacterSelector::labelVisibility() const
{
    return valueOf(m_labelVisibility);
}

float VxBaseModelObjectCharacterSelector::labelVerticalSpacing() const
{
    return valueOf(m_labelVerticalSpacing);
}

std::uint32_t VxBaseModelObjectCharacterSelector::labelFontId() const
{
    // The id is stored as decimal text, so a label name of "12" gives font id 12.
    return unsignedNumberFromText(valueOf(m_labelName));
}

std::shared_ptr<VxModelAnimation> VxBaseModelObjectCharacterSelector::unlockButton() const
{
    return valueOf(m_unlockButton);
}

std::shared_ptr<VxModelSound> VxBaseModelObjectCharacterSelector::unlockYes() const
{
    return valueOf(m_unlockYes);
}

std::shared_ptr<VxModelSound> VxBaseModelObjectCharacterSelector::unlockNo() const
{
    return valueOf(m_unlockNo);
}

std::shared_ptr<VxModelAnimation> VxBaseModelObjectCharacterSelector::unlockSuggestion() const
{
    return valueOf(m_unlockSuggestion);
}

float VxBaseModelObjectCharacterSelector::spread() const
{
    return valueOf(m_spread);
}
