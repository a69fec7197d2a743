#pragma once

#include "engine/math/Size.h"
#include "models/objects/VxModelObject.h"

#include <string>

class VxAttributeStringList;

// The generated base of the unlocker, an invisible object of an interface
// screen that unlocks when the screen is built: with "Unlock Type"
// "kCharacterUnlock" the character assets named "Object" (through the saved
// settings), with "kButtonUnlock" the item named "Object" or, for
// "kUnlockCurrent" and "kUnlockNext", the lock buttons leading to the
// navigator's destination section or to the one after it (in the lock
// table).
class VxBaseModelObjectUnlocker : public VxModelObject {
public:
    explicit VxBaseModelObjectUnlocker(const std::string& name);
    VxBaseModelObjectUnlocker(const VxBaseModelObjectUnlocker& source);

    // 60 x 60.
    engine::Size contentSize(float time) const override;

    // Unlocks, and saves the settings for, every character asset whose name
    // is "Object", by its position among the character assets.
    void applyCharacterUnlock() const;
    // Clears the lock flags of the item or lock buttons "Object" names.
    void applyButtonUnlock() const;

    std::string unlockType() const;
    std::string object() const;

protected:
    VxAttributeStringList* m_unlockType = nullptr;
    VxAttributeStringList* m_object = nullptr;
};
