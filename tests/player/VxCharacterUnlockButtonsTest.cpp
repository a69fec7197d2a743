/*
 * Drives two kinds of button from model to press: one that unlocks a character, and one that is
 * itself locked and leads to a scene. Helpers build the model, VxPObjectButton::createFromModel
 * turns it into a button, and the tests press it with activate() and let frames pass with
 * update(). Results are read from coins, settings, notices, the navigator and the purchase bridge;
 * much of this is shared state, so tests set what they depend on first. Characters are addressed
 * by position, in order of creation. A button has to be retained to outlive the autorelease pool.
 */
#include "player/interface/VxPObjectButtonLock.h"
#include "player/interface/VxPObjectButtonUnlockCharacter.h"

#include "VxCharacterStoreFixture.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Texture2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/buttons/VxModelObjectButtonCharacterUnlock.h"
#include "models/buttons/VxModelObjectLockButton.h"
#include "models/objects/VxModelObjectCharacterSelector.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreenScene.h"
#include "models/screens/VxNodeScene.h"
#include "models/screens/VxNodeUI.h"
#include "player/interface/VxPObjectCharacterSelector.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPurchaseBridge.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPScreenScene.h"

#include <gtest/gtest.h>

namespace {

class VxCharacterUnlockButtonsTest : public playertest::VxCharacterStoreFixture {
protected:
    void TearDown() override
    {
        // The navigator and the frame cache are singletons that outlive a test. The navigator is
        // reset while the store fixture is still up, and the frames are removed by name so that
        // others in the cache stay.
        VxScreenNavigator::getInstance()->reset();
        for (const std::string& name : m_frameNames) {
            engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
        VxCharacterStoreFixture::TearDown();
    }

    // A one-picture container whose 60 × 40 frame has a texture that is
    // never drawn.
    std::shared_ptr<VxModelSpriteContainer> picture(const std::string& name)
    {
        auto container = addNewModel<VxModelSpriteContainer>(name);
        auto sprite = addNewModel<VxModelSprite>(name + " frame");
        container->addChild(sprite, true);
        // The frame keeps its own reference to the texture, so the one from new is given up below
        // and the texture then lives as long as the frame needs it.
        auto* texture = new engine::Texture2D();
        // Registered under the name the sprite model reports, which ties the picture to the model.
        // The size matters to the icon test, which expects the middle at (30, 20).
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture, engine::Rect(0.0f, 0.0f, 60.0f, 40.0f)),
            sprite->spriteFrameName());
        texture->release();
        m_frameNames.push_back(sprite->spriteFrameName());
        return container;
    }

    // The character is referred to by its id as decimal text, so it must exist before the button
    // model is made. Without an image the button falls back to a black square with the locked
    // icon.
    std::shared_ptr<VxModelObjectButtonCharacterUnlock>
    unlockModel(const std::shared_ptr<VxModelAssetCharacter>& character, bool withImage)
    {
        auto model = addNewModel<VxModelObjectButtonCharacterUnlock>("Unlock " + character->name());
        set<VxAttributeStringList>(model, "Character", std::to_string(character->id()));
        if (withImage) {
            set<VxAttributeSprite>(model, "Image", picture("Lock"));
        }
        return model;
    }
    // Builds a button and runs one update of zero length, so that mode and icons are settled when
    // the test first looks. hold() retains the button until TearDown.
    VxPObjectButtonUnlockCharacter* unlockButton(const std::shared_ptr<VxModelAssetCharacter>& character,
                                                 bool withImage = true)
    {
        auto* button = dynamic_cast<VxPObjectButtonUnlockCharacter*>(
            VxPObjectButton::createFromModel(unlockModel(character, withImage), nullptr));
        EXPECT_NE(button, nullptr);
        // EXPECT_NE does not leave the function, so a failed cast still needs this check; hold()
        // accepts null.
        if (button != nullptr) {
            button->update(0.0f);
        }
        return hold(button);
    }

    // A lock button bought with coins (price 10) leading to scene 77.
    std::shared_ptr<VxModelObjectLockButton> lockModel(const std::string& name)
    {
        // The name is also the key of the lock state in the stored table, so two buttons of one
        // name would share a state.
        auto model = addNewModel<VxModelObjectLockButton>(name);
        set<VxAttributeStringList>(model, "Unlock", "kInGameCurrency");
        set<VxAttributeFloat>(model, "Price", 10.0f);
        set<VxAttributeStringList>(model, "Destination", "kSceneDestination");
        set<VxAttributeStringList>(model, "Scene", "77");
        return model;
    }
    // The button with its activations of the engine target counted.
    VxPObjectButtonLock* lockButton(const std::shared_ptr<VxModelObjectLockButton>& model)
    {
        auto* button = dynamic_cast<VxPObjectButtonLock*>(VxPObjectButton::createFromModel(model, nullptr));
        EXPECT_NE(button, nullptr);
        if (button != nullptr) {
            // Lets a test tell a press that just pays from one that follows the button's
            // destination.
            button->setCallback([this](engine::Ref*) { ++followed; });
        }
        return hold(button);
    }
    static std::uint32_t destination() { return VxScreenNavigator::getInstance()->destinationSceneId(); }
    static bool shown(const engine::Node* node) { return node != nullptr && node->isVisible(); }
    // -1 is the default handed to the store, so it means that no selection was saved.
    static std::int32_t savedSelection() { return store()->getIntegerForKey("VXP_selectedCharacter", -1); }

    std::vector<std::string> m_frameNames;
    int followed = 0;
};

// --- Character-unlock button -------------------------------------------------

TEST_F(VxCharacterUnlockButtonsTest, ACoinCharacterIsBoughtWhenTheBalanceReachesThePrice)
{
    // Takes position 0, which puts Hero at 1 and makes a purchase visible as a change of
    // selection.
    character("Free", "kFree");
    auto hero = character("Hero", "kInGameCurrency", 100.0f);
    // One coin short and exactly enough: 99 against a price of 100 is refused with the balance
    // untouched, 100 unlocks and leaves 0.
    const struct {
        std::int32_t balance;
        bool unlocks;
        std::int32_t left;
    } cases[] = {{99, false, 99}, {100, true, 0}};
    for (const auto& c : cases) {
        // Settings go back to their start for each pass, before the button is built, so that it
        // begins from that state.
        settings()->reset(false);
        settings()->setSelectedCharacter(0);
        notices.clear();
        coins().total = c.balance;
        VxPObjectButtonUnlockCharacter* button = unlockButton(hero);
        EXPECT_EQ(button->characterIndex(), 1);
        EXPECT_EQ(button->mode(), VxPObjectButtonUnlockCharacter::kLocked);
        testing::internal::CaptureStderr();
        button->activate();
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(coins().total, c.left);
        EXPECT_EQ(unlocked(1), c.unlocks);
        EXPECT_EQ(settings()->selectedCharacter(), c.unlocks ? 1 : 0);
        EXPECT_EQ(savedSelection(), c.unlocks ? 1 : -1) << "nothing saved";
        // The log line and the notice both belong to the refusal: present at 99, absent at 100.
        EXPECT_EQ(logged.find("not enought coins to unlock") != std::string::npos, !c.unlocks) << c.balance;
        EXPECT_EQ(notices.size(), c.unlocks ? 0u : 1u);
        // One more update lets the button take over the new lock state and selection before its
        // mode is read.
        button->update(0.0f);
        EXPECT_EQ(button->mode(),
                  c.unlocks ? VxPObjectButtonUnlockCharacter::kSelected : VxPObjectButtonUnlockCharacter::kLocked);
    }
}

TEST_F(VxCharacterUnlockButtonsTest, AWebLinkUnlocksAndSelectsExactlyTenFramesAfterThePress)
{
    character("Free", "kFree");
    auto web = character("Web", "kWebLink");
    // An empty link opens no page, yet the unlock takes the same course.
    for (const std::string link : {"https://example.com/hero", ""}) {
        set<VxAttributeString>(web, "Web Link", link);
        settings()->reset(false);
        settings()->setSelectedCharacter(0);
        opened.clear();
        VxPObjectButtonUnlockCharacter* button = unlockButton(web);
        button->activate();
        // The press opens the page and starts the wait; the unlock itself is left to update().
        EXPECT_TRUE(button->pendingUnlock());
        EXPECT_EQ(opened.size(), link.empty() ? 0u : 1u);
        // Nine updates, one short of the unlock. The update inside unlockButton came before the
        // press and does not count.
        for (int frame = 1; frame < 10; ++frame) {
            button->update(1.0f / 60.0f);
        }
        EXPECT_FALSE(unlocked(1)) << link;
        EXPECT_EQ(button->mode(), VxPObjectButtonUnlockCharacter::kLocked);
        // The tenth update unlocks, selects, saves the selection and ends the wait together.
        button->update(1.0f / 60.0f);
        EXPECT_TRUE(unlocked(1)) << link;
        EXPECT_EQ(settings()->selectedCharacter(), 1);
        EXPECT_EQ(savedSelection(), 1);
        EXPECT_EQ(button->mode(), VxPObjectButtonUnlockCharacter::kSelected);
        EXPECT_FALSE(button->pendingUnlock());
    }
}

TEST_F(VxCharacterUnlockButtonsTest, ARewardedVideoNeverUnlocksAnInAppPurchaseUnlocksAtOnce)
{
    character("Free", "kFree");
    // Positions follow the order of creation: Free 0, Video 1, Bought 2, Nameless 3.
    auto video = character("Video", "kRewardedVideos", 5.0f);
    auto bought = character("Bought", "kInAppPurchase", 5.0f);
    auto nameless = character("Nameless", "kInAppPurchase", 5.0f);
    set<VxAttributeString>(bought, "Store Identifier", "bought.pack");

    VxPObjectButtonUnlockCharacter* videoButton = unlockButton(video);
    videoButton->activate();
    // Twice the ten frames a web link takes, so a delayed unlock of that kind would show up.
    for (int frame = 0; frame < 20; ++frame) {
        videoButton->update(1.0f / 60.0f);
    }
    EXPECT_FALSE(unlocked(1));

    unlockButton(nameless)->activate();
    EXPECT_FALSE(unlocked(3)) << "no store identifier: no purchase";

    VxPObjectButtonUnlockCharacter* button = nullptr;
    {
        // The local pool drops its reference at the end of the block, leaving the one from
        // retain(). The release() further down can then destroy the button, which the reference
        // kept by hold() would prevent.
        engine::AutoreleasePool pool;
        button = dynamic_cast<VxPObjectButtonUnlockCharacter*>(
            VxPObjectButton::createFromModel(unlockModel(bought, true), nullptr));
        ASSERT_NE(button, nullptr);
        button->retain();
    }
    button->update(0.0f);
    button->activate();
    // Checked without an update in between: the purchase takes effect within the press.
    EXPECT_TRUE(unlocked(2));
    EXPECT_EQ(settings()->selectedCharacter(), 2);
    EXPECT_EQ(button->mode(), VxPObjectButtonUnlockCharacter::kSelected);
    // The button is the bridge's listener after the purchase and has to be taken out when it is
    // destroyed, or the bridge would keep a pointer to freed memory.
    EXPECT_EQ(VxPurchaseBridge::getInstance()->listener(), button);
    button->release();
    EXPECT_EQ(VxPurchaseBridge::getInstance()->listener(), nullptr);
}

TEST_F(VxCharacterUnlockButtonsTest, TheIconsFollowTheLockStateAndTheSelectionMadeInTheSelector)
{
    auto first = character("First", "kFree");
    giveIcons(first, true, true, true);
    auto second = character("Second", "kFree");
    giveIcons(second, true, false, true);
    auto locked = character("Locked", "kInGameCurrency", 50.0f);
    // The flags stand for regular, locked and selected. This character gets just the locked icon,
    // so its regular icon has to come from the default animation set next.
    giveIcons(locked, false, true, false);
    set<VxAttributeAnimation>(locked, "Default Animation", animation(2));

    VxPObjectButtonUnlockCharacter* firstButton = unlockButton(first);
    ASSERT_NE(firstButton->lockImage(), nullptr);
    EXPECT_EQ(firstButton->lockedIcon(), nullptr) << "the picture stands for the lock";
    ASSERT_NE(firstButton->selectedIcon(), nullptr);
    ASSERT_NE(firstButton->regularIcon(), nullptr);
    // Icons sit at the middle of the picture, half of its 60 × 40.
    EXPECT_EQ(firstButton->regularIcon()->getPosition(), engine::Vec2(30.0f, 20.0f));
    // First is at position 0, which is selected from the start, so of its images just the selected
    // icon may be visible.
    EXPECT_EQ(firstButton->mode(), VxPObjectButtonUnlockCharacter::kSelected);
    EXPECT_TRUE(shown(firstButton->selectedIcon()));
    EXPECT_FALSE(shown(firstButton->regularIcon()));
    EXPECT_FALSE(shown(firstButton->lockImage()));

    // The selector selects the second character: the first button shows its
    // regular icon on the next frame.
    VxPObjectCharacterSelector* selector =
        hold(VxPObjectCharacterSelector::create(addNewModel<VxModelObjectCharacterSelector>("Selector")));
    // Position 1 holds a free character, so moving there is enough to select it.
    selector->moveTo(1);
    EXPECT_EQ(settings()->selectedCharacter(), 1);
    firstButton->update(1.0f / 60.0f);
    EXPECT_EQ(firstButton->mode(), VxPObjectButtonUnlockCharacter::kUnlocked);
    EXPECT_TRUE(shown(firstButton->regularIcon()));
    EXPECT_FALSE(shown(firstButton->selectedIcon()));

    // Pressed while unlocked it selects its character.
    firstButton->activate();
    // The press updates the mode as well; no further update() is needed before reading it.
    EXPECT_EQ(settings()->selectedCharacter(), 0);
    EXPECT_EQ(firstButton->mode(), VxPObjectButtonUnlockCharacter::kSelected);

    // Without a picture a locked button shows the locked icon over an
    // opaque black square.
    VxPObjectButtonUnlockCharacter* lockedButton = unlockButton(locked, false);
    EXPECT_EQ(lockedButton->lockImage(), nullptr);
    ASSERT_NE(lockedButton->getNormalImage(), nullptr);
    // Size of the square used when the model has no picture.
    EXPECT_EQ(lockedButton->getNormalImage()->getContentSize(), engine::Size(100.0f, 100.0f));
    EXPECT_EQ(lockedButton->mode(), VxPObjectButtonUnlockCharacter::kLocked);
    EXPECT_TRUE(shown(lockedButton->lockedIcon()));
    EXPECT_FALSE(shown(lockedButton->regularIcon()));
    EXPECT_NE(lockedButton->regularIcon(), nullptr) << "the default animation stands in";
}

TEST_F(VxCharacterUnlockButtonsTest, ShowWhenSelectedShowsALockedButtonOnlyWhileTheSelectorShowsItsCharacter)
{
    character("Free", "kFree");
    auto hero = character("Hero", "kInGameCurrency", 50.0f);
    character("Other", "kInGameCurrency", 50.0f);
    // The start screen the navigator shows after reset(); its selector is the one findIn() returns
    // there.
    auto start = addNewModel<VxModelScreen>("Start");
    set<VxAttributeString>(start, "Key", "VxPScreenStart");
    start->addChild(addNewModel<VxModelObjectCharacterSelector>("Selector"), true);
    auto model = unlockModel(hero, true);
    set<VxAttributeBool>(model, "Show When Selected", true);
    auto* button =
        hold(dynamic_cast<VxPObjectButtonUnlockCharacter*>(VxPObjectButton::createFromModel(model, nullptr)));
    ASSERT_NE(button, nullptr);

    // No current screen, no selector: hidden.
    button->update(0.0f);
    EXPECT_FALSE(button->isVisible());

    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    // Builds the running scene, so it has to come after the start screen and its selector have
    // been added.
    navigator->reset();
    ASSERT_NE(navigator->runningScene(), nullptr);
    VxPObjectCharacterSelector* selector = VxPObjectCharacterSelector::findIn(navigator->currentScreenLayer());
    ASSERT_NE(selector, nullptr);
    // Hero is at position 1, so the button shows there and hides both at the free character before
    // it and at the other locked one after it.
    for (const auto& [position, visible] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, false}}) {
        selector->moveTo(position);
        button->update(0.0f);
        EXPECT_EQ(button->isVisible(), visible) << position;
    }

    // In a world whose interface screen is that screen, the button sees the
    // selector there.
    auto world = addNewModel<VxModelScreenScene>("Field");
    set<VxAttributeString>(world, "Key", "Field");
    auto worldNode = addNewModel<VxNodeScene>("Field");
    worldNode->addChild(world, true);
    auto hudNode = addNewModel<VxNodeUI>("Hud");
    hudNode->addChild(start, true);
    // This connection makes the start screen the interface of the world, since hudNode holds it as
    // a child.
    worldNode->attribute("UI")->connect(hudNode->attribute("Load"), true);
    {
        // Objects autoreleased while entering the world are let go at the end of this block
        // instead of lingering in an outer pool.
        engine::AutoreleasePool pool;
        navigator->enterWorld("Field");
        ASSERT_NE(navigator->runningScene(), nullptr);
        ASSERT_NE(navigator->screenScene(), nullptr);
        // The world's interface has a selector of its own, so it is looked up again; the pointer
        // found before is not used past this point.
        VxPObjectCharacterSelector* inWorld = VxPObjectCharacterSelector::findIn(navigator->currentScreenLayer());
        ASSERT_NE(inWorld, nullptr);
        inWorld->moveTo(1);
        button->update(0.0f);
        EXPECT_TRUE(button->isVisible()) << "in the world";
        inWorld->moveTo(2);
        button->update(0.0f);
        EXPECT_FALSE(button->isVisible()) << "in the world";
        selector = inWorld;
    }

    selector->moveTo(1);
    // The selector is back on Hero, where a locked button would show, so it is the unlock alone
    // that hides it.
    settings()->unlockCharacter(1);
    button->update(0.0f);
    EXPECT_FALSE(button->isVisible()) << "unlocked";
    navigator->reset();
}

TEST_F(VxCharacterUnlockButtonsTest, AButtonNamingNoCharacterHasNoImagesAndFollowsTheFirstPosition)
{
    auto model = addNewModel<VxModelObjectButtonCharacterUnlock>("Unlock nobody");
    // No character with this id exists in the test, so the button finds none.
    set<VxAttributeStringList>(model, "Character", "999");
    auto* button =
        hold(dynamic_cast<VxPObjectButtonUnlockCharacter*>(VxPObjectButton::createFromModel(model, nullptr)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalImage(), nullptr);
    EXPECT_EQ(button->regularIcon(), nullptr);
    // With no character found the position falls back to 0, and the modes below are those of the
    // first position.
    EXPECT_EQ(button->characterIndex(), 0);
    // The first position starts unlocked and selected.
    button->update(0.0f);
    EXPECT_EQ(button->mode(), VxPObjectButtonUnlockCharacter::kSelected);
    // Position 0 stays unlocked but is no longer the selected one, which moves the mode from
    // kSelected to kUnlocked.
    settings()->setSelectedCharacter(5);
    button->update(0.0f);
    EXPECT_EQ(button->mode(), VxPObjectButtonUnlockCharacter::kUnlocked);
    // No character at the position: a press selects nothing.
    button->activate();
    // Called directly as well, so that the selection is shown to stay at 5 by this route too.
    button->unlockAndSelect();
    EXPECT_EQ(settings()->selectedCharacter(), 5);
    EXPECT_EQ(button->mode(), VxPObjectButtonUnlockCharacter::kUnlocked);
}

// --- Lock button ---------------------------------------------------------------

TEST_F(VxCharacterUnlockButtonsTest, AutoLockSetsTheDestinationAndLocksAgainSoTheNextPressPays)
{
    auto model = lockModel("Gate");
    set<VxAttributeBool>(model, "Auto Lock", true);
    // Enough for two payments of 10: the balance goes 25, 15, 5.
    coins().total = 25;
    VxPObjectButtonLock* button = lockButton(model);
    EXPECT_TRUE(button->locked());
    // In this table 1 means locked and 0 unlocked, although the names speak of unlocking.
    EXPECT_EQ(unlockFlags.at("Gate"), 1);

    // The first press pays and unlocks but does not follow: the destination stays 0 and the
    // callback is not run.
    button->activate();
    EXPECT_EQ(coins().total, 15);
    EXPECT_FALSE(button->locked());
    EXPECT_EQ(destination(), 0u);
    EXPECT_EQ(followed, 0);

    // The second press follows without paying and already puts the stored flag back to 1; the
    // button's own state is checked after the next update.
    button->activate();
    EXPECT_EQ(destination(), 77u);
    EXPECT_EQ(followed, 1);
    EXPECT_EQ(unlockFlags.at("Gate"), 1);
    button->update(0.0f);
    EXPECT_TRUE(button->locked());

    // Cleared because 77 from the previous press would otherwise hide whether the next one sets a
    // destination.
    VxScreenNavigator::getInstance()->setDestinationSceneId(0);
    button->activate();
    EXPECT_EQ(coins().total, 5) << "paid again";
    EXPECT_EQ(destination(), 0u);
    EXPECT_EQ(followed, 1);
    // Saved as name:flag, with 0 because the third press has unlocked the gate again.
    EXPECT_EQ(store()->getStringForKey("VXP_LockStates"), "Gate:0");
}

TEST_F(VxCharacterUnlockButtonsTest, ABoughtLockButtonFollowsAtOnceOnlyWithAutoFollow)
{
    for (bool autoFollow : {true, false}) {
        // Separate names keep the lock states apart; under one name the second button would start
        // out unlocked by the first pass.
        auto model = lockModel(autoFollow ? "Follows" : "Stays");
        set<VxAttributeBool>(model, "Auto Follow", autoFollow);
        coins().total = 10;
        followed = 0;
        VxScreenNavigator::getInstance()->setDestinationSceneId(0);
        VxPObjectButtonLock* button = lockButton(model);
        // Kept from before the press, since unlocking exchanges the button's normal image.
        engine::Node* lockedImage = button->getNormalImage();
        button->activate();
        EXPECT_EQ(coins().total, 0);
        EXPECT_FALSE(button->locked());
        EXPECT_NE(button->getNormalImage(), lockedImage) << "the unlocked images";
        EXPECT_EQ(destination(), autoFollow ? 77u : 0u);
        EXPECT_EQ(followed, autoFollow ? 1 : 0);
    }
}

TEST_F(VxCharacterUnlockButtonsTest, LockButtonsShowTheStoredStateAfterTheTableIsReadAgain)
{
    auto gateModel = lockModel("Gate");
    // Separate pictures for the two states, so that a change of state also shows as a change of
    // image.
    set<VxAttributeSprite>(gateModel, "Locked Image", picture("Closed"));
    set<VxAttributeSprite>(gateModel, "Image", picture("Open"));
    VxPObjectButtonLock* gate = lockButton(gateModel);
    VxPObjectButtonLock* door = lockButton(lockModel("Door"));
    ASSERT_NE(dynamic_cast<engine::Sprite*>(gate->getNormalImage()), nullptr);
    engine::Node* closedImage = gate->getNormalImage();

    // The text holds name:flag pairs separated by semicolons. Reading it has to reach buttons that
    // already exist, not just those made later.
    VxPSettingsController::readLockStates("Gate:0;Door:1");
    EXPECT_FALSE(gate->locked());
    EXPECT_TRUE(door->locked());
    // The button holds a pointer to its flag in the table, so after a new read it must point at
    // the current entry; one to an old entry would show a stale state.
    EXPECT_EQ(gate->lockState(), &unlockedFlagFor("Gate"));
    EXPECT_NE(gate->getNormalImage(), closedImage);
    // The reverse values, so each button is seen in both states and neither takes the other's.
    VxPSettingsController::readLockStates("Gate:1;Door:0");
    EXPECT_TRUE(gate->locked());
    EXPECT_FALSE(door->locked());
    EXPECT_EQ(door->lockState(), &unlockedFlagFor("Door"));

    // A button that is gone hears no more.
    const std::size_t listeners = lockStateListeners.size();
    VxPObjectButtonLock* gone = nullptr;
    {
        // The pool gives up its reference here, so that the release() below destroys the button.
        engine::AutoreleasePool pool;
        gone = dynamic_cast<VxPObjectButtonLock*>(VxPObjectButton::createFromModel(lockModel("Gone"), nullptr));
        ASSERT_NE(gone, nullptr);
        gone->retain();
    }
    // One listener joins with the button and leaves with it. If it stayed, the next read would
    // call into a destroyed button.
    EXPECT_EQ(lockStateListeners.size(), listeners + 1);
    gone->release();
    EXPECT_EQ(lockStateListeners.size(), listeners);
    VxPSettingsController::readLockStates("");
}

TEST_F(VxCharacterUnlockButtonsTest, ALockButtonIsBoughtInTheStoreOrAsksForCoinsItLacks)
{
    auto bought = lockModel("Bought");
    // Replaces the coin method set by lockModel, so no coins are needed for this press.
    set<VxAttributeStringList>(bought, "Unlock", "kInAppPurchase");
    set<VxAttributeString>(bought, "Store Identifier", "gate.pack");
    VxPObjectButtonLock* button = lockButton(bought);
    button->activate();
    EXPECT_FALSE(button->locked());
    EXPECT_EQ(VxPurchaseBridge::getInstance()->listener(), button);

    // Keeps its store identifier unset, so the press finds nothing to buy and the lock stays.
    auto nameless = lockModel("Nameless");
    set<VxAttributeStringList>(nameless, "Unlock", "kInAppPurchase");
    VxPObjectButtonLock* namelessButton = lockButton(nameless);
    namelessButton->activate();
    EXPECT_TRUE(namelessButton->locked());

    // One coin below the price of 10; the refusal must not touch the balance.
    coins().total = 9;
    VxPObjectButtonLock* poor = lockButton(lockModel("Poor"));
    poor->activate();
    EXPECT_TRUE(poor->locked());
    EXPECT_EQ(coins().total, 9);
    // Exactly one notice: the lack of coins raises it, the press without a store identifier does
    // not.
    EXPECT_EQ(notices, std::vector<std::string>{"Sorry, you don't have enough currency!"});
}

TEST_F(VxCharacterUnlockButtonsTest, AnUnlockedNextSceneButtonLeadsToTheSectionAfterTheDestination)
{
    auto scene = addNewModel<VxModelScene>("World");
    auto first = addNewModel<VxModelLevelSection>("First");
    auto second = addNewModel<VxModelLevelSection>("Second");
    // The order of the sections within the scene decides which one comes next.
    scene->addChild(first, true);
    scene->addChild(second, true);
    auto model = lockModel("Next");
    set<VxAttributeStringList>(model, "Destination", "kNextSceneDestination");
    // Written before the button is made, so it starts unlocked and its first press follows instead
    // of paying.
    unlockedFlagFor("Next") = 0;
    VxPObjectButtonLock* button = lockButton(model);
    EXPECT_FALSE(button->locked());
    // The next section is counted from the current destination, so this has to be set before the
    // press: First leads to Second. Scene 77 from lockModel plays no part with this kind of
    // destination.
    VxScreenNavigator::getInstance()->setDestinationSceneId(first->id());
    button->activate();
    EXPECT_EQ(destination(), second->id());
    EXPECT_EQ(followed, 1);
}

} // namespace
