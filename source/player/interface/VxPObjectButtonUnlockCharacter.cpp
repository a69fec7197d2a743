/*
 * Shows one character in one of three modes and turns a press into an unlock or a selection.
 * setModel builds the images and finds the character's position in the model list, the number that
 * the settings use as well. update derives the mode from the settings on each frame, so a change
 * made elsewhere shows up without a notice, and activate acts on the mode found last. Payment in
 * coins finishes inside unlock; the store, the video and the web link finish later in
 * unlockAndSelect, through a callback or a countdown run by update.
 */
#include "player/interface/VxPObjectButtonUnlockCharacter.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxTextNumber.h"
#include "engine/sprite/Sprite.h"
#include "models/buttons/VxModelObjectButtonCharacterUnlock.h"
#include "models/components/VxModelComponentCharacterIcon.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "player/interface/VxPObjectCharacterSelector.h"
#include "player/interface/VxSolidColorSprite.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxAdsManager.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxPurchaseBridge.h"
#include "player/services/VxScoreTable.h"
#include "player/services/VxServices.h"
#include "player/world2d/VxPAnimationObject.h"

#include <algorithm>

namespace {

constexpr std::int32_t kWebLinkDelayFrames = 10;

void setShown(engine::Node* node, bool shown)
{
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

} // namespace

VxPObjectButtonUnlockCharacter* VxPObjectButtonUnlockCharacter::create()
{
    return engine::Node::initAndAutorelease(new VxPObjectButtonUnlockCharacter(),
                                            [](VxPObjectButtonUnlockCharacter* button) { return button->init(); });
}

VxPObjectButtonUnlockCharacter::~VxPObjectButtonUnlockCharacter()
{
    // A later purchase must not reach a button that is gone.
    VxPurchaseBridge::getInstance()->clearListener(this);
}

// The range check also covers a negative position, which must be caught before the cast to an
// unsigned type turns it into a huge one.
std::shared_ptr<VxModelAssetCharacter> VxPObjectButtonUnlockCharacter::characterAt(std::int32_t position)
{
    const std::vector<std::shared_ptr<VxModelAssetCharacter>> characters =
        VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>();
    if (position < 0 || static_cast<std::size_t>(position) >= characters.size()) {
        return nullptr;
    }
    return characters[static_cast<std::size_t>(position)];
}

// The node tree owns the icon and the returned pointer merely refers to it. It starts hidden until
// update chooses one. The normal image must be in place first, because half its size gives the
// position: 100 by 100 puts the icon at (50, 50).
VxPAnimationObject* VxPObjectButtonUnlockCharacter::makeIcon(const std::shared_ptr<VxModelAnimation>& animation)
{
    if (!animation || animation->frames().empty()) {
        return nullptr;
    }
    auto* icon = new VxPAnimationObject(animation, nullptr, false);
    icon->autorelease();
    icon->setVisible(false);
    const engine::Node* normal = getNormalImage();
    const engine::Size size = normal != nullptr ? normal->getContentSize() : engine::Size();
    icon->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    icon->setGameField(nullptr);
    addChild(icon);
    return icon;
}

void VxPObjectButtonUnlockCharacter::removeIcons()
{
    for (VxPAnimationObject** icon : {&m_regularIcon, &m_lockedIcon, &m_selectedIcon}) {
        if (*icon != nullptr) {
            (*icon)->removeFromParent();
            *icon = nullptr;
        }
    }
    // The lock image is the button's normal image, not an added child, so it is just forgotten
    // here.
    m_lockImage = nullptr;
}

void VxPObjectButtonUnlockCharacter::setModel(const std::shared_ptr<VxModelObjectButton>& model)
{
    VxPObjectButton::setModel(model);
    removeIcons();
    m_characterIndex = 0;
    const auto* button = dynamic_cast<const VxModelObjectButtonCharacterUnlock*>(model.get());
    if (button == nullptr) {
        return;
    }
    const std::shared_ptr<VxModelAssetCharacter> character = modelCast<VxModelAssetCharacter>(
        VxModelController::getInstance()->getModel(unsignedNumberFromText(button->character())));
    if (!character) {
        return;
    }

    engine::Sprite* normal = nullptr;
    if (const auto image = modelCast<VxModelSpriteContainer>(button->frameSource())) {
        normal = image->getSprite(1.0f, true);
        if (normal != nullptr) {
            normal->autorelease();
        }
    }
    // Noted before the fallback below, so that the plain black square never counts as a lock sign;
    // lockSign then falls back to the locked icon.
    m_lockImage = normal;
    if (normal == nullptr) {
        normal = createSolidColorSprite(engine::Size(100.0f, 100.0f), 0, 0, 0, 255);
    }
    // Has to precede the makeIcon calls, which centre the icons on the normal image.
    initWithNormalSprite(normal, nullptr, nullptr);

    const std::shared_ptr<VxModelComponentCharacterIcon> icons =
        character->firstChildOfClass<VxModelComponentCharacterIcon>();
    // A character without an icon component, or without a regular icon in it, is shown by its
    // default animation.
    std::shared_ptr<VxModelAnimation> regular = icons ? icons->regularIcon() : nullptr;
    if (!regular) {
        regular = character->defaultAnimation();
    }
    m_regularIcon = makeIcon(regular);
    if (icons) {
        if (m_lockImage == nullptr) {
            m_lockedIcon = makeIcon(icons->lockedIcon());
        }
        m_selectedIcon = makeIcon(icons->selectedIcon());
    }

    const std::vector<std::shared_ptr<VxModelAssetCharacter>> characters =
        VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>();
    const auto found = std::find(characters.begin(), characters.end(), character);
    // The position refers to the same list that characterAt reads, so the two must keep asking for
    // the same model class.
    m_characterIndex = found != characters.end() ? static_cast<std::int32_t>(found - characters.begin()) : 0;
}

engine::Node* VxPObjectButtonUnlockCharacter::lockSign() const
{
    return m_lockImage != nullptr ? static_cast<engine::Node*>(m_lockImage) : m_lockedIcon;
}

// Without a selected icon the regular one stands in, so a selected character does not vanish.
void VxPObjectButtonUnlockCharacter::showSelected()
{
    setShown(lockSign(), false);
    setShown(m_selectedIcon, true);
    setShown(m_regularIcon, m_selectedIcon == nullptr);
}

void VxPObjectButtonUnlockCharacter::update(float dt)
{
    VxPObjectButton::update(dt);
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    // A negative index counts as locked and is tested first, as the settings take an unsigned
    // number.
    if (m_characterIndex < 0 || !settings->isCharacterUnlocked(static_cast<std::uint32_t>(m_characterIndex))) {
        m_mode = kLocked;
        setShown(lockSign(), true);
        setShown(m_regularIcon, false);
        setShown(m_selectedIcon, false);
    } else if (settings->selectedCharacter() == m_characterIndex) {
        m_mode = kSelected;
        showSelected();
    } else {
        m_mode = kUnlocked;
        setShown(m_regularIcon, true);
        setShown(lockSign(), false);
        setShown(m_selectedIcon, false);
    }
    // The counter is compared before it is lowered: set to 10, it reads 1 on the tenth update,
    // which then unlocks. This comes after the mode was worked out above, so the new selected
    // state shows on the same frame.
    if (m_pendingUnlock && m_pendingUnlockFrames-- <= 1) {
        m_pendingUnlock = false;
        unlockAndSelect();
    }
    if (model()) {
        const float opacity = model()->opacityAt(time(), state());
        for (VxPAnimationObject* icon : {m_regularIcon, m_lockedIcon, m_selectedIcon}) {
            if (icon != nullptr) {
                icon->setOpacity(opacity);
                icon->update(dt);
            }
        }
    }
    applyShowWhenSelected();
}

void VxPObjectButtonUnlockCharacter::applyShowWhenSelected()
{
    const auto* button = dynamic_cast<const VxModelObjectButtonCharacterUnlock*>(model().get());
    if (button == nullptr || !button->showWhenSelected() || m_lockImage == nullptr) {
        return;
    }
    // Stays false for an unlocked or selected character, so with this option the whole button is
    // hidden once its character is owned.
    bool visible = false;
    if (m_mode == kLocked) {
        const VxPObjectCharacterSelector* selector =
            VxPObjectCharacterSelector::findIn(VxScreenNavigator::getInstance()->currentScreenLayer());
        visible = selector != nullptr && selector->position() == m_characterIndex;
    }
    // Recorded for the next frames and shown at once.
    setVisible(visible);
    engine::MenuItemSprite::setVisible(visible && !button->hidden());
}

// The mode is 0 until the first update, and a press before that neither unlocks nor selects. The
// base class's own press handling follows in each case.
void VxPObjectButtonUnlockCharacter::activate()
{
    if (m_mode == kLocked) {
        unlock(m_characterIndex);
    } else if (m_mode == kUnlocked && characterAt(m_characterIndex)) {
        VxPSettingsController::getInstance()->setSelectedCharacter(m_characterIndex);
        m_mode = kSelected;
        showSelected();
    }
    VxPObjectButton::activate();
}

// The store, video and link paths end in unlockAndSelect, which works on m_characterIndex and not
// on the position given here. activate passes that same index, so the two agree.
void VxPObjectButtonUnlockCharacter::unlock(std::int32_t position)
{
    const std::shared_ptr<VxModelAssetCharacter> character = characterAt(position);
    if (!character) {
        return;
    }
    const std::string method = character->purchaseMethod();
    if (method == "kInGameCurrency") {
        if (payCoins(character->price())) {
            VxPSettingsController* settings = VxPSettingsController::getInstance();
            settings->unlockCharacter(static_cast<std::uint32_t>(position));
            settings->setSelectedCharacter(position);
            settings->save();
        } else {
            log("not enought coins to unlock");
            VxServices::getInstance()->askConfirmation(VxModelGeneralSettings::shared()->notEnoughCurrencyText(),
                                                       nullptr, nullptr);
        }
    } else if (method == "kInAppPurchase") {
        const std::string product = character->storeIdentifier();
        if (!product.empty()) {
            VxPurchaseBridge* bridge = VxPurchaseBridge::getInstance();
            // The listener has to be in place before the purchase starts, or an immediate answer
            // would find nobody. The destructor takes it out again.
            bridge->setListener(
                this, static_cast<VxPurchaseBridge::ListenerCallback>(&VxPObjectButtonUnlockCharacter::onPurchased));
            bridge->purchase(product, nullptr);
        }
    } else if (method == "kRewardedVideos") {
        // The ads manager answers on this call stack.
        VxAdsManager::getInstance()->showRewardedVideo([this](bool, bool rewarded) {
            if (rewarded) {
                unlockAndSelect();
            }
        });
    } else if (method == "kWebLink") {
        const std::string link = character->webLink();
        if (!link.empty()) {
            VxServices::getInstance()->openUrl(link);
        }
        // The countdown starts even when the link is empty; the unlock depends on the frames
        // passed and not on the page.
        m_pendingUnlock = true;
        m_pendingUnlockFrames = kWebLinkDelayFrames;
    }
}

void VxPObjectButtonUnlockCharacter::unlockAndSelect()
{
    if (!characterAt(m_characterIndex)) {
        return;
    }
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->unlockCharacter(static_cast<std::uint32_t>(m_characterIndex));
    settings->setSelectedCharacter(m_characterIndex);
    settings->save();
    m_mode = kSelected;
    showSelected();
}

void VxPObjectButtonUnlockCharacter::onPurchased(const std::string&)
{
    unlockAndSelect();
}
