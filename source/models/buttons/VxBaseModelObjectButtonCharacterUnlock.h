#pragma once

#include "models/buttons/VxModelObjectButton.h"

#include <string>

class VxAttributeBool;
class VxAttributeStringList;

// The generated base of the character-unlock button, which unlocks the
// character the character selector shows: "Character" and "Show When
// Selected" after the button's attributes.
class VxBaseModelObjectButtonCharacterUnlock : public VxModelObjectButton {
public:
    explicit VxBaseModelObjectButtonCharacterUnlock(const std::string& name);
    VxBaseModelObjectButtonCharacterUnlock(const VxBaseModelObjectButtonCharacterUnlock& source);

    std::string character() const;
    bool showWhenSelected() const;

protected:
    VxAttributeStringList* m_character = nullptr;
    VxAttributeBool* m_showWhenSelected = nullptr;
};
