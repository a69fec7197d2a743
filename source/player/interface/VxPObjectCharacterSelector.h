#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "player/interface/VxPObjectTouchHandler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class LabelBMFont;
class MenuItemSprite;
} // namespace engine
class VxModelAnimation;
class VxModelAssetCharacter;
class VxModelObjectCharacterSelector;
class VxPAnimationObject;
class VxPScreen;
class VxSound;

// One character on the selector's strip: its icons, children of the
// selector, each of them possibly missing.
struct VxSelectorItem {
    VxPAnimationObject* regularIcon = nullptr;
    VxPAnimationObject* selectedIcon = nullptr;
    VxPAnimationObject* lockedIcon = nullptr;
};

// The player's choice of character: every character of the game side by side
// on a horizontal strip, "Spread" apart, that is dragged or flicked, slides
// with inertia and settles on the character nearest its centre, the current
// one. An unlocked current character becomes the selected character of the
// saved progress at once; a locked one shows its price and an unlock button
// (coins, in-app purchase, rewarded video or web link). A pulsing suggestion
// button jumps to a character the player can afford and unlocks it.
//
// The current position always names a character: a saved selection outside
// the list is brought into it, and without characters the selector shows no
// item and ignores touches. Built by the screen for each selector model; the
// screen updates it every frame and sets its phase. Main thread only.
class VxPObjectCharacterSelector : public engine::Node, public VxPObjectTouchHandler {
public:
    // A selector built from the model, placed at the model's "Position"
    // value and rotated by its "Rotation" drawn once with its variation;
    // autoreleased.
    static VxPObjectCharacterSelector* create(const std::shared_ptr<VxModelObjectCharacterSelector>& model);
    // The first child of the screen's interface node that is a selector, or
    // null (also for a null screen).
    static VxPObjectCharacterSelector* findIn(const VxPScreen* screen);

    ~VxPObjectCharacterSelector() override;

    // Builds the labels, the characters' icons, the suggestion and unlock
    // buttons and the two sounds, and listens for touches.
    void setModel(const std::shared_ptr<VxModelObjectCharacterSelector>& model);
    // The strip's motion, outside changes of the selection, the unlock
    // button and price, the suggestion and the selector's position.
    void update(float dt) override;

    // Makes the character at the position (brought into the list) the
    // current one.
    void moveTo(std::int32_t position);
    // Unlocks the character at the position by its "Purchase Method";
    // nothing for a position outside the list.
    void unlockAt(std::int32_t position);
    // The character's price and name; an unlocked one becomes the selection.
    void showCharacter(std::int32_t position);
    // Shows each item's icon for its lock state and whether it is current.
    void refreshIcons();
    // Unlocks and selects the current character (the end of a web-link or
    // rewarded-video unlock), with the "Unlock No" sound, and saves.
    void unlockCurrent();
    // Keeps or draws the suggested affordable character and pulses its
    // button.
    void updateSuggestion(float dt);
    // The end of an in-app purchase of the product: the current character is
    // unlocked and selected when some in-app character sells that product.
    void purchaseCompleted(const std::string& productId);
    // The screen's phase; the animation time starts again.
    void setPhase(std::int32_t phase);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    const std::shared_ptr<VxModelObjectCharacterSelector>& model() const { return m_model; }
    const std::vector<VxSelectorItem>& items() const { return m_items; }
    std::int32_t position() const { return m_position; }
    std::int32_t lastSelected() const { return m_lastSelected; }
    // The suggested position; -1 none yet, -2 never again.
    std::int32_t suggestion() const { return m_suggestion; }
    float scrollOffset() const { return m_scrollOffset; }
    float scrollTarget() const { return m_scrollTarget; }
    float velocity() const { return m_velocity; }
    bool dragging() const { return m_dragging; }
    bool unlockPending() const { return m_unlockPending; }
    float time() const { return m_time; }
    std::int32_t phase() const { return m_phase; }
    engine::LabelBMFont* priceLabel() const { return m_priceLabel; }
    engine::LabelBMFont* nameLabel() const { return m_nameLabel; }
    engine::MenuItemSprite* unlockButton() const { return m_unlockButton; }
    VxPAnimationObject* unlockAnimation() const { return m_unlockAnimation; }
    engine::MenuItemSprite* suggestionButton() const { return m_suggestionButton; }
    VxSound* unlockYesSound() const { return m_unlockYesSound; }
    VxSound* unlockNoSound() const { return m_unlockNoSound; }

private:
    VxPObjectCharacterSelector();

    // The position brought into the list of items (0 without items).
    std::int32_t clampedPosition(std::int32_t position) const;
    bool hasItem(std::int32_t position) const;
    // An icon of the animation model, a child of the selector; null when
    // the model is empty or has no frames.
    VxPAnimationObject* makeIcon(const std::shared_ptr<VxModelAnimation>& animation);
    void buildLabels();
    void buildItems();
    void buildSuggestionButton();
    void buildUnlockButton();
    // The suggestion button's press.
    void suggestionPressed();
    // Unlocks and selects the current character and saves; the sound
    // plays between the selection and the save.
    void unlockAndSelectCurrent(VxSound* sound);
    static void play(VxSound* sound);

    std::vector<VxSelectorItem> m_items;
    // The character models in the store's order when built, one per item.
    std::vector<std::shared_ptr<VxModelAssetCharacter>> m_characters;
    std::shared_ptr<VxModelObjectCharacterSelector> m_model;
    float m_scrollOffset = 0.0f;
    float m_scrollTarget = 0.0f;
    std::int32_t m_position = 0;
    std::int32_t m_lastSelected = 0;
    std::int32_t m_suggestion = -1;
    bool m_dragging = false;
    bool m_unlockPending = false;
    std::int32_t m_unlockDelay = 0;
    engine::LabelBMFont* m_priceLabel = nullptr;
    engine::LabelBMFont* m_nameLabel = nullptr;
    engine::MenuItemSprite* m_unlockButton = nullptr;
    VxPAnimationObject* m_unlockAnimation = nullptr;
    engine::MenuItemSprite* m_suggestionButton = nullptr;
    float m_suggestionPhase = 0.0f;
    float m_velocity = 0.0f;
    engine::Vec2 m_suggestionScale;
    float m_time = 0.0f;
    std::int32_t m_phase = 0;
    VxSound* m_unlockYesSound = nullptr;
    VxSound* m_unlockNoSound = nullptr;
};
