#pragma once

#include "engine/math/Vec2.h"
#include "models/buttons/VxModelObjectButton.h"

#include <cstdint>
#include <string>

class VxAttributeBool;
class VxAttributeFloat;
class VxAttributePoint;
class VxAttributeStringList;

// The generated base of the power-up button: the button's "Action" under the
// name "Powerup Selection" (the decimal id of the power-up asset used),
// followed by "Force Action on Press", "Layering" and "Visibility
// Threshold"; after the navigation link the count label's placement and
// the refill settings ("Label Scale" 0.5, "Label Vertical Spacing" 100,
// "Max Refill" 3).
class VxBaseModelObjectButtonPowerup : public VxModelObjectButton {
public:
    explicit VxBaseModelObjectButtonPowerup(const std::string& name);
    VxBaseModelObjectButtonPowerup(const VxBaseModelObjectButtonPowerup& source);

    // "Powerup Selection" read as an id; 0 when it holds none.
    std::uint32_t powerupAssetId() const;
    // Whether "Layering" is exactly "kAboveCharacter".
    bool isAboveCharacter() const;
    bool forceActionOnPress() const;
    std::string layering() const;
    float visibilityThreshold() const;
    engine::Vec2 labelOffset() const;
    float labelScale() const;
    float labelVerticalSpacing() const;
    bool unlimitedUse() const;
    float maxRefill() const;
    float refillTimeout() const;
    bool refillAtStart() const;

protected:
    VxAttributeBool* m_forceActionOnPress = nullptr;
    VxAttributeStringList* m_layering = nullptr;
    VxAttributeFloat* m_visibilityThreshold = nullptr;
    VxAttributePoint* m_labelOffset = nullptr;
    VxAttributeFloat* m_labelScale = nullptr;
    VxAttributeFloat* m_labelVerticalSpacing = nullptr;
    VxAttributeBool* m_unlimitedUse = nullptr;
    VxAttributeFloat* m_maxRefill = nullptr;
    VxAttributeFloat* m_refillTimeout = nullptr;
    VxAttributeBool* m_refillAtStart = nullptr;
};
