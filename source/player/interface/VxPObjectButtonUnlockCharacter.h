#pragma once

#include "player/interface/VxPObjectButton.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}
class VxModelAnimation;
class VxModelAssetCharacter;
class VxPAnimationObject;

// The store button of one character ("Character"): it shows the character's
// icon, locked, unlocked or selected, following the saved progress on every
// frame. Pressed while locked it unlocks the character by its "Purchase
// Method" (coins, in-app purchase, rewarded video, or a web link that unlocks
// ten frames later); pressed while unlocked it selects it. With "Show When
// Selected" a locked button shows only while the character selector of the
// current screen has its character in front. Built without images: setModel
// makes them.
class VxPObjectButtonUnlockCharacter : public VxPObjectButton {
public:
    // Modes.
    static constexpr std::int32_t kUnlocked = 1;
    static constexpr std::int32_t kLocked = 2;
    static constexpr std::int32_t kSelected = 3;

    // A button without images, autoreleased.
    static VxPObjectButtonUnlockCharacter* create();

    ~VxPObjectButtonUnlockCharacter() override;

    void update(float dt) override;
    void activate() override;
    void setModel(const std::shared_ptr<VxModelObjectButton>& model) override;

    // Unlocks the character at the position by its purchase method; nothing
    // for a position outside the list of characters.
    void unlock(std::int32_t position);
    // Unlocks and selects the button's character, saves and shows it
    // selected.
    void unlockAndSelect();
    // The purchase bridge's report of a bought product.
    void onPurchased(const std::string& productId);

    std::int32_t mode() const { return m_mode; }
    std::int32_t characterIndex() const { return m_characterIndex; }
    bool pendingUnlock() const { return m_pendingUnlock; }
    VxPAnimationObject* regularIcon() const { return m_regularIcon; }
    VxPAnimationObject* lockedIcon() const { return m_lockedIcon; }
    VxPAnimationObject* selectedIcon() const { return m_selectedIcon; }
    engine::Sprite* lockImage() const { return m_lockImage; }

protected:
    VxPObjectButtonUnlockCharacter() = default;

private:
    // The character model at the position, or empty.
    static std::shared_ptr<VxModelAssetCharacter> characterAt(std::int32_t position);
    // An icon of the animation at the middle of the normal image; null when
    // the animation is empty or has no frames.
    VxPAnimationObject* makeIcon(const std::shared_ptr<VxModelAnimation>& animation);
    void removeIcons();
    // The lock image, or without one the locked icon.
    engine::Node* lockSign() const;
    void showSelected();
    void applyShowWhenSelected();

    VxPAnimationObject* m_regularIcon = nullptr;
    VxPAnimationObject* m_lockedIcon = nullptr;
    VxPAnimationObject* m_selectedIcon = nullptr;
    engine::Sprite* m_lockImage = nullptr;
    std::int32_t m_mode = 0;
    std::int32_t m_characterIndex = 0;
    bool m_pendingUnlock = false;
    std::int32_t m_pendingUnlockFrames = 0;
};
