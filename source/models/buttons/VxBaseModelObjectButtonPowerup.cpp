/*
 * Builds the attribute list of a button that draws on a power-up and gives typed access to its
 * values. The constructor reuses the button's action attribute under a new name, inserts three
 * attributes right behind it and leaves the other seven at the end. The copy constructor creates
 * nothing: it finds each attribute by name, so a name must be spelled alike in both constructors.
 * The getters read the attributes at each call and keep no state of their own.
 */
#include "models/buttons/VxBaseModelObjectButtonPowerup.h"

#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"

// Attributes given "this" join the list as they are constructed, and members are constructed in
// the order the header declares them, so reordering the fields there reorders the list. Those
// given nullptr stay out until the body places them.
VxBaseModelObjectButtonPowerup::VxBaseModelObjectButtonPowerup(const std::string& name)
    : VxModelObjectButton(name), m_forceActionOnPress(new VxAttributeBool("Force Action on Press", nullptr)),
      m_layering(new VxAttributeStringList("Layering", nullptr)),
      m_visibilityThreshold(new VxAttributeFloat("Visibility Threshold", nullptr)),
      m_labelOffset(new VxAttributePoint("Label Offset", this)),
      m_labelScale(new VxAttributeFloat("Label Scale", this)),
      m_labelVerticalSpacing(new VxAttributeFloat("Label Vertical Spacing", this)),
      m_unlimitedUse(new VxAttributeBool("Unlimited Use", this)), m_maxRefill(new VxAttributeFloat("Max Refill", this)),
      m_refillTimeout(new VxAttributeFloat("Refill Timeout", this)),
      m_refillAtStart(new VxAttributeBool("Refill At Start", this))
{
    m_action->setName("Powerup Selection", true);
    // These are starting values for a new button; the copy constructor does not set them again.
    m_labelScale->setValue(0.5f, true);
    m_labelVerticalSpacing->setValue(100.0f, true);
    m_maxRefill->setValue(3.0f, true);
    // The three placed where "Action" was followed by "Interval".
    addAttribute(m_forceActionOnPress, attributeIndex(m_action) + 1);
    // Each position is counted from the attribute just inserted, so the order of these calls
    // matters. With the action at 4, the three land at 5, 6 and 7, and the one that stood at 5
    // moves to 8.
    addAttribute(m_layering, attributeIndex(m_forceActionOnPress) + 1);
    addAttribute(m_visibilityThreshold, attributeIndex(m_layering) + 1);
}

// The button's copy found no "Action"; it is bound again under its name here.
VxBaseModelObjectButtonPowerup::VxBaseModelObjectButtonPowerup(const VxBaseModelObjectButtonPowerup& source)
    : VxModelObjectButton(source),
      m_forceActionOnPress(boundAttribute<VxAttributeBool>(*this, "Force Action on Press")),
      m_layering(boundAttribute<VxAttributeStringList>(*this, "Layering")),
      m_visibilityThreshold(boundAttribute<VxAttributeFloat>(*this, "Visibility Threshold")),
      m_labelOffset(boundAttribute<VxAttributePoint>(*this, "Label Offset")),
      m_labelScale(boundAttribute<VxAttributeFloat>(*this, "Label Scale")),
      m_labelVerticalSpacing(boundAttribute<VxAttributeFloat>(*this, "Label Vertical Spacing")),
      m_unlimitedUse(boundAttribute<VxAttributeBool>(*this, "Unlimited Use")),
      m_maxRefill(boundAttribute<VxAttributeFloat>(*this, "Max Refill")),
      m_refillTimeout(boundAttribute<VxAttributeFloat>(*this, "Refill Timeout")),
      m_refillAtStart(boundAttribute<VxAttributeBool>(*this, "Refill At Start"))
{
    m_action = boundAttribute<VxAttributeStringList>(*this, "Powerup Selection");
}

std::uint32_t VxBaseModelObjectButtonPowerup::powerupAssetId() const
{
    // The list attribute holds text, so "17" gives 17.
    return unsignedNumberFromText(valueOf(m_action));
}

bool VxBaseModelObjectButtonPowerup::isAboveCharacter() const
{
    // The match is exact, so an empty or differently spelled value counts as not above.
    return valueOf(m_layering) == "kAboveCharacter";
}

bool VxBaseModelObjectButtonPowerup::forceActionOnPress() const
{
    return valueOf(m_forceActionOnPress);
}

std::string VxBaseModelObjectButtonPowerup::layering() const
{
    return valueOf(m_layering);
}

float VxBaseModelObjectButtonPowerup::visibilityThreshold() const
{
    return valueOf(m_visibilityThreshold);
}

engine::Vec2 VxBaseModelObjectButtonPowerup::labelOffset() const
{
    return valueOf(m_labelOffset);
}

float VxBaseModelObjectButtonPowerup::labelScale() const
{
    return valueOf(m_labelScale);
}

float VxBaseModelObjectButtonPowerup::labelVerticalSpacing() const
{
    return valueOf(m_labelVerticalSpacing);
}

bool VxBaseModelObjectButtonPowerup::unlimitedUse() const
{
    return valueOf(m_unlimitedUse);
}

float VxBaseModelObjectButtonPowerup::maxRefill() const
{
    return valueOf(m_maxRefill);
}

float VxBaseModelObjectButtonPowerup::refillTimeout() const
{
    return valueOf(m_refillTimeout);
}

bool VxBaseModelObjectButtonPowerup::refillAtStart() const
{
    return valueOf(m_refillAtStart);
}
