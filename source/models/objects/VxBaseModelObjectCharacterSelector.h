#pragma once

#include "models/objects/VxModelObject.h"

#include <cstdint>
#include <memory>
#include <string>

class VxAttributeAnimation;
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeSound;
class VxAttributeStringList;
class VxModelAnimation;
class VxModelSound;

// The generated base of the character selector, the scrolling choice of the
// player character: its labels ("Label Visibility", "Label Vertical
// Spacing" 100, "Label Name" with the decimal id of their font), the unlock
// button's pictures and sounds, and the "Spread" (100) of the characters.
class VxBaseModelObjectCharacterSelector : public VxModelObject {
public:
    explicit VxBaseModelObjectCharacterSelector(const std::string& name);
    VxBaseModelObjectCharacterSelector(const VxBaseModelObjectCharacterSelector& source);

    bool labelVisibility() const;
    float labelVerticalSpacing() const;
    // "Label Name" read as a font id; 0 when it holds none.
    std::uint32_t labelFontId() const;
    std::shared_ptr<VxModelAnimation> unlockButton() const;
    std::shared_ptr<VxModelSound> unlockYes() const;
    std::shared_ptr<VxModelSound> unlockNo() const;
    std::shared_ptr<VxModelAnimation> unlockSuggestion() const;
    float spread() const;

protected:
    VxAttributeBool* m_labelVisibility = nullptr;
    VxAttributeFloat* m_labelVerticalSpacing = nullptr;
    VxAttributeStringList* m_labelName = nullptr;
    VxAttributeAnimation* m_unlockButton = nullptr;
    VxAttributeSound* m_unlockYes = nullptr;
    VxAttributeSound* m_unlockNo = nullptr;
    VxAttributeAnimation* m_unlockSuggestion = nullptr;
    VxAttributeFloat* m_spread = nullptr;
};
