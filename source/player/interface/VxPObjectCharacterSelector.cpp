/*
 * Scrolls a row of character icons sideways and lets the player choose, buy or be offered one. The
 * current item, m_position, ties it together: touches and the settings move it, update slides the
 * row until that item sits at 0, and the labels, the unlock button and the unlock paths work from
 * it. Items and characters are parallel lists, and their index is also the character number in the
 * settings. Showing an unlocked character selects it at once, so scrolling alone changes the
 * selection. setModel has to build the items before a position can be checked.
 */
#include "player/interface/VxPObjectCharacterSelector.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/event/Touch.h"
#include "engine/label/LabelBMFont.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/sprite/Sprite.h"
#include "models/components/VxModelComponentCharacterIcon.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelObject.h"
#include "models/objects/VxModelObjectCharacterSelector.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelFont.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "player/interface/VxManipulatorArea.h"
#include "player/interface/VxPObjectButton.h"
#include "player/interface/VxSolidColorSprite.h"
#include "player/screens/VxPScreen.h"
#include "player/services/VxAdsManager.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxPurchaseBridge.h"
#include "player/services/VxScoreTable.h"
#include "player/services/VxServices.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Speeds here are distances per update, not per second: update adds the velocity to the scroll
// target without using dt. At or below this value the row stops coasting and settles.
constexpr float kMovingSpeed = 2.0f;
// Applied once per coasting update. From the limit of 50 it takes 53 steps to drop below 2, as 50
// * 0.94^53 is about 1.88.
constexpr float kFriction = 0.94f;
// Comes on top of the friction above while the first or last item is current, so the speed there
// shrinks to 0.94 * 0.7 = 0.658 of itself per update.
constexpr float kEndFriction = 0.7f;
constexpr float kDragFactor = 1.2f;
constexpr float kDragSpeedLimit = 50.0f;
constexpr std::int32_t kWebLinkDelayFrames = 10;

// The float truncated toward 0, held within the 32-bit range (0 for NaN).
std::int32_t truncatedInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // Converting a double outside the range of the integer type is undefined in C++, so the value
    // is limited before the cast.
    const double limited = std::clamp(std::trunc(value), double(std::numeric_limits<std::int32_t>::min()),
                                      double(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(limited);
}

bool showsPrice(const VxModelAssetCharacter& character)
{
    return character.price() != 0.0f && character.purchaseMethod() == "kInGameCurrency";
}

bool isUnlocked(std::int32_t position)
{
    return position >= 0 && VxPSettingsController::getInstance()->isCharacterUnlocked(std::uint32_t(position));
}

// A menu at the origin with its anchor at (0, 0), a child of the parent,
// holding the item.
void addInMenu(engine::Node* parent, engine::MenuItemSprite* item, const engine::Vec2& position)
{
    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    menu->setPosition(position);
    parent->addChild(menu);
    menu->addChild(item);
}

// A menu item on the frame's picture (see VxPObjectButton::imagesOf), placed,
// rotated and scaled as the frame at time 0 of phase 0.
engine::MenuItemSprite* itemOfFrame(const VxModelObject& frame, const engine::ccMenuCallback& action)
{
    const VxPObjectButton::Images images =
        VxPObjectButton::imagesOf(modelCast<VxModelSpriteContainer>(frame.frameSource()), nullptr);
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(images.normal, images.pressed, images.disabled, action);
    if (item == nullptr) {
        return nullptr;
    }
    item->setPosition(frame.positionAt(0.0f, 0));
    item->setRotation(frame.rotationAt(0.0f, 0));
    const engine::Vec2 scale = frame.scaleAt(0.0f, 0);
    item->setScaleX(scale.x);
    item->setScaleY(scale.y);
    return item;
}

void setShown(engine::Node* node, bool shown)
{
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

} // namespace

VxPObjectCharacterSelector::VxPObjectCharacterSelector()
{
    const std::int32_t selected = VxPSettingsController::getInstance()->selectedCharacter();
    // Not yet checked against the characters, since there are no items so far; setModel clamps it
    // after building them.
    m_position = selected;
    m_lastSelected = selected;
}

VxPObjectCharacterSelector::~VxPObjectCharacterSelector()
{
    // A later purchase must not reach a selector that is gone.
    VxPurchaseBridge::getInstance()->clearListener(this);
    if (m_unlockYesSound != nullptr) {
        VxSound::destroy(m_unlockYesSound);
    }
    if (m_unlockNoSound != nullptr) {
        VxSound::destroy(m_unlockNoSound);
    }
}

VxPObjectCharacterSelector*
VxPObjectCharacterSelector::create(const std::shared_ptr<VxModelObjectCharacterSelector>& model)
{
    auto* selector = new VxPObjectCharacterSelector();
    selector->autorelease();
    selector->setModel(model);
    if (model) {
        // Holds until the next update, which places the selector by the model's position for its
        // time and phase.
        selector->setPosition(valueOf(model->positionAttribute()));
        selector->setRotation(model->randomRotation());
    }
    return selector;
}

VxPObjectCharacterSelector* VxPObjectCharacterSelector::findIn(const VxPScreen* screen)
{
    if (screen == nullptr || screen->uiNode() == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : screen->uiNode()->getChildren()) {
        if (auto* selector = dynamic_cast<VxPObjectCharacterSelector*>(child)) {
            return selector;
        }
    }
    return nullptr;
}

// With 4 items a position of 7 becomes 3 and -2 becomes 0. An empty list gives 0, which hasItem
// still rejects; std::clamp itself must not be called with an upper bound of -1.
std::int32_t VxPObjectCharacterSelector::clampedPosition(std::int32_t position) const
{
    if (m_items.empty()) {
        return 0;
    }
    return std::clamp(position, 0, static_cast<std::int32_t>(m_items.size()) - 1);
}

// Guards indexing into m_characters too, because buildItems adds exactly one item per character.
bool VxPObjectCharacterSelector::hasItem(std::int32_t position) const
{
    return position >= 0 && static_cast<std::size_t>(position) < m_items.size();
}

VxPAnimationObject* VxPObjectCharacterSelector::makeIcon(const std::shared_ptr<VxModelAnimation>& animation)
{
    if (!animation || animation->frames().empty()) {
        return nullptr;
    }
    auto* icon = new VxPAnimationObject(animation, nullptr, false);
    icon->autorelease();
    icon->setOpacity(m_model->opacityAt(0.0f, 0));
    icon->setGameField(nullptr);
    addChild(icon, getLocalZOrder());
    return icon;
}

// Expects a fresh selector, as create provides: buildItems appends to the list, and the sound
// pointers are assigned without looking at earlier ones.
void VxPObjectCharacterSelector::setModel(const std::shared_ptr<VxModelObjectCharacterSelector>& model)
{
    m_model = model;
    registerTouch(1);
    if (!m_model) {
        return;
    }
    buildLabels();
    buildItems();
    // A saved selection from another game or an older save may name no
    // character of this one.
    m_position = clampedPosition(m_position);
    if (hasItem(m_position)) {
        showCharacter(m_position);
    }
    buildSuggestionButton();
    buildUnlockButton();
    if (const std::shared_ptr<VxModelSound> yes = m_model->unlockYes()) {
        m_unlockYesSound = new VxSound(yes, 0);
    }
    if (const std::shared_ptr<VxModelSound> no = m_model->unlockNo()) {
        m_unlockNoSound = new VxSound(no, 0);
    }
    refreshIcons();
    updateSuggestion(0.0f);
    update(0.0f);
}

void VxPObjectCharacterSelector::buildLabels()
{
    const std::shared_ptr<VxModelFont> font =
        modelCast<VxModelFont>(VxModelController::getInstance()->getModel(m_model->labelFontId()));
    if (!font) {
        return;
    }
    const float spacing = m_model->labelVerticalSpacing();
    m_priceLabel = font->createLabel();
    if (m_priceLabel != nullptr) {
        m_priceLabel->setAlignment(engine::TextHAlignment::CENTER);
        m_priceLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_priceLabel->setScale(0.9f);
        // The labels sit on either side of the row: a spacing of 10 puts the price at -40 and the
        // name at 30.
        m_priceLabel->setPosition(engine::Vec2(0.0f, -30.0f - spacing));
        addChild(m_priceLabel);
        // createLabel's reference is given up after addChild, which leaves the label owned by the
        // node tree; the member is a plain pointer to it.
        m_priceLabel->release();
    }
    if (m_model->labelVisibility()) {
        m_nameLabel = font->createLabel();
        if (m_nameLabel != nullptr) {
            m_nameLabel->setAlignment(engine::TextHAlignment::CENTER);
            m_nameLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            m_nameLabel->setPosition(engine::Vec2(0.0f, spacing + 20.0f));
            addChild(m_nameLabel);
            m_nameLabel->release();
        }
    }
}

void VxPObjectCharacterSelector::buildItems()
{
    m_characters = VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>();
    for (const std::shared_ptr<VxModelAssetCharacter>& character : m_characters) {
        VxSelectorItem item;
        if (auto icons = character->firstChildOfClass<VxModelComponentCharacterIcon>()) {
            item.regularIcon = makeIcon(icons->regularIcon());
            item.selectedIcon = makeIcon(icons->selectedIcon());
            item.lockedIcon = makeIcon(icons->lockedIcon());
        }
        if (item.regularIcon == nullptr) {
            item.regularIcon = makeIcon(character->defaultAnimation());
        }
        // An item is added even when it has no icon at all, since skipping one would shift the
        // later items against their characters.
        m_items.push_back(item);
    }
}

void VxPObjectCharacterSelector::buildSuggestionButton()
{
    const std::shared_ptr<VxModelAnimation> suggestion = m_model->unlockSuggestion();
    if (!suggestion || suggestion->frames().empty()) {
        return;
    }
    const VxModelObject& frame = *suggestion->frames().front();
    m_suggestionButton = itemOfFrame(frame, [this](engine::Ref*) { suggestionPressed(); });
    if (m_suggestionButton != nullptr) {
        // Kept because the pulse is always applied to this original scale; multiplying the current
        // scale on each frame would let the button drift in size.
        m_suggestionScale = frame.scaleAt(0.0f, 0);
        addInMenu(this, m_suggestionButton, engine::Vec2::ZERO);
    }
}

void VxPObjectCharacterSelector::buildUnlockButton()
{
    const std::shared_ptr<VxModelAnimation> animation = m_model->unlockButton();
    if (!animation || animation->frames().empty()) {
        return;
    }
    // Reads m_position when pressed, not when built, so one button serves whichever character is
    // current.
    const engine::ccMenuCallback action = [this](engine::Ref*) { unlockAt(m_position); };
    const std::vector<std::shared_ptr<VxModelObject>>& frames = animation->frames();
    if (frames.size() == 1) {
        m_unlockButton = itemOfFrame(*frames.front(), action);
        if (m_unlockButton != nullptr) {
            addInMenu(this, m_unlockButton, engine::Vec2::ZERO);
        }
        return;
    }
    m_unlockAnimation = new VxPAnimationObject(animation, nullptr, true);
    m_unlockAnimation->autorelease();
    addChild(m_unlockAnimation);
    // The rectangle must be brought up to date before it is read below, as it sizes the pressable
    // area and places its menu.
    m_unlockAnimation->updateBoundingRect();
    const engine::Rect area = m_unlockAnimation->boundingRect();
    // Two sprites that draw nothing make the pressable area.
    engine::Sprite* normal = createSolidColorSprite(area.size, 0, 0, 0, 0);
    engine::Sprite* pressed = createSolidColorSprite(area.size, 0, 0, 0, 0);
    m_unlockButton = engine::MenuItemSprite::create(normal, pressed, nullptr, action);
    if (m_unlockButton == nullptr) {
        return;
    }
    addInMenu(this, m_unlockButton, area.origin);
    // The frame drawn on top (the first of equal depths) is the one pressed.
    const VxModelObject* top = nullptr;
    for (const std::shared_ptr<VxModelObject>& frame : frames) {
        if (top == nullptr || valueOf(frame->zDepthAttribute()) > valueOf(top->zDepthAttribute())) {
            top = frame.get();
        }
    }
    m_unlockButton->setContentSize(top->contentSize(0.0f));
    // The menu stands at the area's origin, so that is subtracted: with an origin of (-50, -20), a
    // frame at (0, 0) gets (50, 20) in the menu and lands on (0, 0) of the selector again.
    m_unlockButton->setPosition(top->positionAt(0.0f, 0) - area.origin);
}

void VxPObjectCharacterSelector::setPhase(std::int32_t phase)
{
    m_phase = phase;
    m_time = 0.0f;
}

void VxPObjectCharacterSelector::update(float dt)
{
    if (!m_model) {
        return;
    }
    m_time += dt;
    // The delay is lowered before the test, so a value of 10 reaches 0 and unlocks on the tenth
    // update.
    if (m_unlockPending && --m_unlockDelay <= 0) {
        m_unlockPending = false;
        unlockCurrent();
        refreshIcons();
    }
    const std::int32_t selected = VxPSettingsController::getInstance()->selectedCharacter();
    // The selection was changed from outside, for example by an unlock button, so the row follows.
    // Changes made by the selector itself also update m_lastSelected and do not come through here.
    if (selected != m_lastSelected) {
        m_position = clampedPosition(selected);
        m_lastSelected = selected;
        refreshIcons();
    }

    const float spread = m_model->spread();
    // Taken before friction is applied and used again in the item loop below, so one update treats
    // the row as moving or settling throughout.
    const bool moving = std::fabs(m_velocity) > kMovingSpeed;
    if (!m_dragging) {
        if (moving) {
            m_velocity *= kFriction;
            m_scrollTarget += m_velocity;
            if (m_position == 0 || m_position == static_cast<std::int32_t>(m_items.size()) - 1) {
                m_velocity *= kEndFriction;
            }
        } else {
            // Settles where the current item sits at 0.
            m_scrollTarget = m_scrollOffset * 0.7f - spread * static_cast<float>(m_position) * 0.3f;
        }
    }
    // The row covers a quarter of the way to its target per update, so it trails a dragging finger
    // slightly instead of jumping.
    m_scrollOffset = m_scrollTarget * 0.25f + m_scrollOffset * 0.75f;

    const float half = std::trunc(spread * 0.5f);
    const float opacity = m_model->opacityAt(m_time, m_phase);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const float x = spread * static_cast<float>(i) + m_scrollOffset;
        const VxSelectorItem& item = m_items[i];
        for (VxPAnimationObject* icon : {item.regularIcon, item.selectedIcon, item.lockedIcon}) {
            if (icon != nullptr) {
                icon->setOpacity(opacity);
                icon->setPosition(engine::Vec2(x, 0.0f));
                icon->update(dt);
            }
        }
        // The window around 0 is at most one spread wide with its ends left out, so two neighbours
        // cannot both match; exactly halfway the current item stays. While settling the test is
        // off, or items passing by would replace the position that moveTo or a tap has just set.
        if (x > -half && x < half && (m_dragging || moving)) {
            m_position = static_cast<std::int32_t>(i);
            showCharacter(m_position);
            refreshIcons();
        }
    }

    const bool locked = hasItem(m_position) && !isUnlocked(m_position);
    setShown(m_priceLabel, locked && showsPrice(*m_characters[std::size_t(m_position)]));
    setShown(m_unlockButton, locked);
    setShown(m_unlockAnimation, locked);
    updateSuggestion(dt);
    setPosition(m_model->positionAt(m_time, m_phase));
}

// Changes the current item alone; the row slides to it in later updates through the settling
// branch.
void VxPObjectCharacterSelector::moveTo(std::int32_t position)
{
    m_position = clampedPosition(position);
    showCharacter(m_position);
}

void VxPObjectCharacterSelector::showCharacter(std::int32_t position)
{
    if (!hasItem(position)) {
        return;
    }
    const VxModelAssetCharacter& character = *m_characters[std::size_t(position)];
    if (m_priceLabel != nullptr) {
        if (showsPrice(character)) {
            // The fraction is cut off, so a price of 99.9 is shown as 99, while unlockAt charges
            // the full value.
            m_priceLabel->setString(std::to_string(truncatedInt(character.price())));
            m_priceLabel->setVisible(true);
        } else {
            m_priceLabel->setVisible(false);
        }
    }
    if (m_nameLabel != nullptr) {
        m_nameLabel->setString(character.name());
    }
    if (isUnlocked(position)) {
        // m_lastSelected is set along with the settings, so the next update does not take this for
        // a change from outside.
        VxPSettingsController::getInstance()->setSelectedCharacter(position);
        m_lastSelected = position;
    }
}

void VxPObjectCharacterSelector::refreshIcons()
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const VxSelectorItem& item = m_items[i];
        if (isUnlocked(static_cast<std::int32_t>(i))) {
            bool selectedShown = false;
            if (item.selectedIcon != nullptr) {
                // Just the current item may show its selected icon; other unlocked items, and
                // those without such an icon, show the regular one.
                selectedShown = static_cast<std::int32_t>(i) == m_position;
                item.selectedIcon->setVisible(selectedShown);
            }
            setShown(item.regularIcon, !selectedShown);
            setShown(item.lockedIcon, false);
        } else {
            setShown(item.selectedIcon, false);
            setShown(item.lockedIcon, true);
            // A locked character without a locked icon still shows its regular icon, so no gap
            // appears in the row.
            setShown(item.regularIcon, item.lockedIcon == nullptr);
        }
    }
}

void VxPObjectCharacterSelector::play(VxSound* sound)
{
    if (sound != nullptr) {
        sound->play(false, false);
    }
}

// Coins unlock the position given here, but the video, store and link paths later unlock
// m_position. A caller therefore has to make the two equal first, as both button handlers do.
void VxPObjectCharacterSelector::unlockAt(std::int32_t position)
{
    if (!hasItem(position)) {
        return;
    }
    const VxModelAssetCharacter& character = *m_characters[std::size_t(position)];
    const std::string method = character.purchaseMethod();
    if (method == "kInGameCurrency") {
        if (payCoins(character.price())) {
            VxPSettingsController* settings = VxPSettingsController::getInstance();
            settings->unlockCharacter(std::uint32_t(position));
            settings->setSelectedCharacter(position);
            m_lastSelected = position;
            play(m_unlockYesSound);
            settings->save();
        } else {
            play(m_unlockNoSound);
            log("not enought coins to unlock");
            VxServices::getInstance()->askConfirmation(VxModelGeneralSettings::shared()->notEnoughCurrencyText(),
                                                       nullptr, nullptr);
        }
    } else if (method == "kInAppPurchase") {
        const std::string product = character.storeIdentifier();
        if (!product.empty()) {
            VxPurchaseBridge* bridge = VxPurchaseBridge::getInstance();
            // Registered before the purchase starts, so that an immediate answer finds its
            // listener.
            bridge->setListener(
                this, static_cast<VxPurchaseBridge::ListenerCallback>(&VxPObjectCharacterSelector::purchaseCompleted));
            bridge->purchase(product, nullptr);
        }
    } else if (method == "kRewardedVideos") {
        // The ads manager answers on this call stack.
        VxAdsManager::getInstance()->showRewardedVideo([this](bool, bool rewarded) {
            if (rewarded) {
                unlockCurrent();
            }
        });
    } else if (method == "kWebLink") {
        const std::string link = character.webLink();
        if (!link.empty()) {
            VxServices::getInstance()->openUrl(link);
        }
        m_unlockPending = true;
        m_unlockDelay = kWebLinkDelayFrames;
    }
    // Coins and the video have already been settled by now, so their result shows without waiting
    // for the next update.
    refreshIcons();
}

void VxPObjectCharacterSelector::unlockAndSelectCurrent(VxSound* sound)
{
    if (!hasItem(m_position)) {
        return;
    }
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->unlockCharacter(std::uint32_t(m_position));
    settings->setSelectedCharacter(m_position);
    m_lastSelected = settings->selectedCharacter();
    play(sound);
    settings->save();
}

void VxPObjectCharacterSelector::unlockCurrent()
{
    unlockAndSelectCurrent(m_unlockNoSound);
}

void VxPObjectCharacterSelector::purchaseCompleted(const std::string& productId)
{
    log("[VxPObjectButtonPurchase] purchase did complete: %s", productId.c_str());
    // The report counts only if the product belongs to a character sold in the store. The loop
    // stops at the first match, so characters sharing a product lead to one unlock and one sound.
    for (const std::shared_ptr<VxModelAssetCharacter>& character : m_characters) {
        if (character->purchaseMethod() == "kInAppPurchase" && character->storeIdentifier() == productId) {
            // The purchase was started for the current character.
            unlockAndSelectCurrent(m_unlockYesSound);
            break;
        }
    }
    refreshIcons();
}

// m_suggestion is a character position, or -1 while one is being looked for, or -2 after a press.
// The search repeats on each call while it is -1, so an offer appears as soon as the balance
// covers a locked character.
void VxPObjectCharacterSelector::updateSuggestion(float dt)
{
    if (m_suggestion >= 0 && (!hasItem(m_suggestion) || isUnlocked(m_suggestion))) {
        m_suggestion = -1;
    }
    if (m_suggestion == -1) {
        const auto balance = static_cast<float>(scoresFor(std::string()).coins.total);
        std::vector<std::int32_t> candidates;
        for (std::size_t i = 0; i < m_characters.size(); ++i) {
            const VxModelAssetCharacter& character = *m_characters[i];
            if (character.purchaseMethod() == "kInGameCurrency" && !isUnlocked(static_cast<std::int32_t>(i)) &&
                character.price() <= balance) {
                candidates.push_back(static_cast<std::int32_t>(i));
            }
        }
        if (!candidates.empty()) {
            // The cast to an unsigned type comes before the remainder, so the index stays within
            // the list whatever number is drawn.
            m_suggestion = candidates[std::size_t(VxRandom::next()) % candidates.size()];
        }
    }
    if (m_suggestionButton == nullptr) {
        return;
    }
    if (m_suggestion < 0) {
        m_suggestionButton->setVisible(false);
        return;
    }
    m_suggestionButton->setVisible(true);
    m_suggestionPhase += dt * 3.0f;
    // Swings between 0.95 and 1.05. The phase grows by 3 per unit of dt, so one full pulse takes
    // about 2.1 units.
    const float pulse = 1.0f + std::sin(m_suggestionPhase) / 20.0f;
    m_suggestionButton->setScaleX(m_suggestionScale.x * pulse);
    m_suggestionButton->setScaleY(m_suggestionScale.y * pulse);
}

void VxPObjectCharacterSelector::suggestionPressed()
{
    if (m_suggestion < 0) {
        return;
    }
    // Made current before unlocking, because the paths that finish later work on m_position.
    m_position = clampedPosition(m_suggestion);
    unlockAt(m_position);
    // Neither a position nor -1, so updateSuggestion hides the button and does not search for
    // another offer.
    m_suggestion = -2;
    showCharacter(m_position);
}

bool VxPObjectCharacterSelector::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!m_model || m_items.empty() || !isVisible()) {
        return false;
    }
    // Stops a coasting row even when the touch lies outside the area.
    m_velocity = 0.0f;
    return touchInArea(*this, *m_model, *touch);
}

void VxPObjectCharacterSelector::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (!m_model || m_items.empty() || !isVisible()) {
        return;
    }
    if (touchInArea(*this, *m_model, *touch)) {
        // Once begun inside the area, a drag goes on when the finger leaves it, until the touch
        // ends.
        m_dragging = true;
    }
    if (m_dragging) {
        const float d = (touch->getLocation() - touch->getPreviousLocation()).x * kDragFactor;
        m_scrollTarget += d;
        // The target takes the whole movement and only the speed is limited: a finger step of 50
        // moves the target by 60 but leaves a speed of 50 for coasting after release.
        m_velocity = std::clamp(d, -kDragSpeedLimit, kDragSpeedLimit);
    }
    refreshIcons();
}

void VxPObjectCharacterSelector::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (!m_model || m_items.empty() || !isVisible()) {
        return;
    }
    if (!m_dragging) {
        // A tap: the item under it, counted from the current one.
        const float spread = m_model->spread();
        float x = convertToNodeSpace(touch->getLocation()).x;
        // Half a spread outward followed by truncation rounds to the nearest item. With a spread
        // of 100, a tap at 40 becomes 0.9 and means no step, while -160 becomes -2.1 and means two
        // items back.
        x = x > 0.0f ? x + spread / 2.0f : x - spread / 2.0f;
        const double steps = static_cast<double>(x) / static_cast<double>(spread);
        const double target = static_cast<double>(m_position) + std::trunc(steps);
        // Compared as doubles before the cast, so a tap beyond the ends, or the infinity or NaN
        // from a spread of 0, changes nothing.
        if (target >= 0.0 && target < static_cast<double>(m_items.size())) {
            m_position = static_cast<std::int32_t>(target);
            showCharacter(m_position);
        }
    }
    // From here on update applies friction to the speed left by the last movement, or settles the
    // row if it is too slow.
    m_dragging = false;
    refreshIcons();
}
