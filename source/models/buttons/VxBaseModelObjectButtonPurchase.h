#pragma once

#include "models/buttons/VxModelObjectButton.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeSound;
class VxAttributeString;
class VxAttributeStringList;
class VxModelSound;

// The generated base of the purchase button: the button's "Action" under the
// name "Powerup Selection" (the decimal id of the power-up asset a
// "kPurchasePowerup" buys), followed by "Type" and "Visibility Threshold";
// after the navigation link the purchase: "Buy And Use", "Quantity" (1),
// "Purchase Complete", "Purchase Method", "Price", "One Time Purchase" and
// "Store Identifier".
class VxBaseModelObjectButtonPurchase : public VxModelObjectButton {
public:
    explicit VxBaseModelObjectButtonPurchase(const std::string& name);
    VxBaseModelObjectButtonPurchase(const VxBaseModelObjectButtonPurchase& source);

    // "Powerup Selection" read as an id; 0 when it holds none.
    std::uint32_t powerupAssetId() const;
    std::string type() const;
    float visibilityThreshold() const;
    bool buyAndUse() const;
    float quantity() const;
    std::shared_ptr<VxModelSound> purchaseCompleteSound() const;
    std::string purchaseMethod() const;
    float price() const;
    std::string oneTimePurchase() const;
    std::string storeIdentifier() const;

protected:
    VxAttributeStringList* m_type = nullptr;
    VxAttributeFloat* m_visibilityThreshold = nullptr;
    VxAttributeBool* m_buyAndUse = nullptr;
    VxAttributeFloat* m_quantity = nullptr;
    VxAttributeSound* m_purchaseComplete = nullptr;
    VxAttributeStringList* m_purchaseMethod = nullptr;
    VxAttributeFloat* m_price = nullptr;
    VxAttributeStringList* m_oneTimePurchase = nullptr;
    VxAttributeString* m_storeIdentifier = nullptr;
};
