/*
 * Builds the attribute list of a button that sells something and reads its values back. What is
 * bought sits next to the button's action, which is renamed to hold a power-up id; how it is
 * bought and paid for goes to the end of the list. The copy constructor finds the same attributes
 * by name and rebinds the renamed action after the base copy. The getters return values as stored,
 * except the id, which is parsed from text.
 */
#include "models/buttons/VxBaseModelObjectButtonPurchase.h"

#include "core/VxTextNumber.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/resources/VxModelSound.h"

// Only the first two are held back with nullptr, to be placed by the body; the rest join the list
// in the order the header declares them, which is also the order their initializers run.
VxBaseModelObjectButtonPurchase::VxBaseModelObjectButtonPurchase(const std::string& name)
    : VxModelObjectButton(name), m_type(new VxAttributeStringList("Type", nullptr)),
      m_visibilityThreshold(new VxAttributeFloat("Visibility Threshold", nullptr)),
      m_buyAndUse(new VxAttributeBool("Buy And Use", this)), m_quantity(new VxAttributeFloat("Quantity", this)),
      m_purchaseComplete(new VxAttributeSound("Purchase Complete", this)),
      m_purchaseMethod(new VxAttributeStringList("Purchase Method", this)),
      m_price(new VxAttributeFloat("Price", this)),
      m_oneTimePurchase(new VxAttributeStringList("One Time Purchase", this)),
      m_storeIdentifier(new VxAttributeString("Store Identifier", this))
{
    // The rename leaves m_action pointing to the same attribute, so the index lookup below, which
    // goes by pointer, still finds it.
    m_action->setName("Powerup Selection", false);
    m_quantity->setValue(1.0f, true);
    // The two placed where "Action" was followed by "Interval".
    addAttribute(m_type, attributeIndex(m_action) + 1);
    // This needs "Type" in the list already: with the action at 4, "Type" takes 5 and this one 6.
    addAttribute(m_visibilityThreshold, attributeIndex(m_type) + 1);
}

// The button's copy found no "Action"; it is bound again under its name here.
VxBaseModelObjectButtonPurchase::VxBaseModelObjectButtonPurchase(const VxBaseModelObjectButtonPurchase& source)
    : VxModelObjectButton(source), m_type(boundAttribute<VxAttributeStringList>(*this, "Type")),
      m_visibilityThreshold(boundAttribute<VxAttributeFloat>(*this, "Visibility Threshold")),
      m_buyAndUse(boundAttribute<VxAttributeBool>(*this, "Buy And Use")),
      m_quantity(boundAttribute<VxAttributeFloat>(*this, "Quantity")),
      m_purchaseComplete(boundAttribute<VxAttributeSound>(*this, "Purchase Complete")),
      m_purchaseMethod(boundAttribute<VxAttributeStringList>(*this, "Purchase Method")),
      m_price(boundAttribute<VxAttributeFloat>(*this, "Price")),
      m_oneTimePurchase(boundAttribute<VxAttributeStringList>(*this, "One Time Purchase")),
      m_storeIdentifier(boundAttribute<VxAttributeString>(*this, "Store Identifier"))
{
    m_action = boundAttribute<VxAttributeStringList>(*this, "Powerup Selection");
}

std::uint32_t VxBaseModelObjectButtonPurchase::powerupAssetId() const
{
    // The id is stored as decimal text: "25" gives 25, and text without a number gives 0.
    return unsignedNumberFromText(valueOf(m_action));
}

std::string VxBaseModelObjectButtonPurchase::type() const
{
    return valueOf(m_type);
}

float VxBaseModelObjectButtonPurchase::visibilityThreshold() const
{
    return valueOf(m_visibilityThreshold);
}

bool VxBaseModelObjectButtonPurchase::buyAndUse() const
{
    return valueOf(m_buyAndUse);
}

float VxBaseModelObjectButtonPurchase::quantity() const
{
    return valueOf(m_quantity);
}

std::shared_ptr<VxModelSound> VxBaseModelObjectButtonPurchase::purchaseCompleteSound() const
{
    return valueOf(m_purchaseComplete);
}

std::string VxBaseModelObjectButtonPurchase::purchaseMethod() const
{
    return valueOf(m_purchaseMethod);
}

float VxBaseModelObjectButtonPurchase::price() const
{
    return valueOf(m_price);
}

std::string VxBaseModelObjectButtonPurchase::oneTimePurchase() const
{
    return valueOf(m_oneTimePurchase);
}

std::string VxBaseModelObjectButtonPurchase::storeIdentifier() const
{
    return valueOf(m_storeIdentifier);
}
