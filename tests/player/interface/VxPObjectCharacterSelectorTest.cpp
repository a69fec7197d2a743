/*
 * Exercises the character selector from touch to saved selection: dragging, flicking, tapping,
 * unlocking by each purchase method, suggestions and icons. A touch sets the scroll target and the
 * velocity, update() moves the strip and works out the current position, and the saved selection
 * follows when the character there is unlocked. The starting position comes from the saved
 * selection, so characters, attributes and selection are set up before build(). Settings, coins,
 * notices and opened links come from the shared fixture, which is why loops over several cases
 * reset them between selectors.
 */
#include "player/interface/VxPObjectCharacterSelector.h"

#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/event/Touch.h"
#include "engine/menu/MenuItemSprite.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/objects/VxModelObjectCharacterSelector.h"
#include "player/VxCharacterStoreFixture.h"
#include "player/screens/VxPScreenUi.h"
#include "player/services/VxPurchaseBridge.h"
#include "player/world2d/VxPAnimationObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using playertest::StoreMenuScreen;

// A finger on the design area (bottom-left origin, 640 high).
class Finger {
public:
    // Keeps a plain pointer, so the selector has to outlive the finger.
    explicit Finger(VxPObjectCharacterSelector* selector) : m_selector(selector) {}
    // Returns whether the selector accepts the touch; it refuses when it has no items.
    bool down(float x)
    {
        move(x);
        return m_selector->onTouchBegan(&m_touch, nullptr);
    }
    // Takes the new place of the finger, not a distance. The selector sees the step from the
    // previous place, so two drags to -100 and -200 are two steps of -100.
    void drag(float x)
    {
        move(x);
        m_selector->onTouchMoved(&m_touch, nullptr);
    }
    void up() { m_selector->onTouchEnded(&m_touch, nullptr); }

private:
    // The same touch object and id are used throughout, so the touch still knows its previous
    // point when it moves. The y never changes.
    void move(float x) { m_touch.setTouchInfo(0, engine::Vec2(x, 640.0f), 640.0f); }

    VxPObjectCharacterSelector* m_selector;
    engine::Touch m_touch;
};

class VxPObjectCharacterSelectorTest : public playertest::VxCharacterStoreFixture {
protected:
    void SetUp() override
    {
        VxCharacterStoreFixture::SetUp();
        model = addNewModel<VxModelObjectCharacterSelector>("Selector");
        // The distance between items on which the figures in the tests rest: item 2 is in the
        // middle when the strip's offset is -400.
        set<VxAttributeFloat>(model, "Spread", 200.0f);
        // A wide touch area: taps far from the middle are still its own.
        set<VxAttributePoint>(model, "Scale", engine::Vec2(20.0f, 1.0f));
    }

    // Reads the model, the characters and the saved selection as they are now, so a test can
    // change them and build again.
    VxPObjectCharacterSelector* build() { return hold(VxPObjectCharacterSelector::create(model)); }
    // Free characters, all unlocked.
    void freeCharacters(int count)
    {
        for (int i = 0; i < count; ++i) {
            character("Free " + std::to_string(i), "kFree");
        }
    }
    // Steps of a sixtieth of a second. Some behaviour is counted in frames rather than in time,
    // such as the decay of a flick and the wait for a web link.
    static void frames(VxPObjectCharacterSelector* selector, int count)
    {
        for (int i = 0; i < count; ++i) {
            selector->update(1.0f / 60.0f);
        }
    }
    // The x of the item at the position on the strip.
    float itemX(const VxPObjectCharacterSelector* selector, std::int32_t position) const
    {
        // Zero is the middle of the selector: with a spread of 200 and an offset of -400, position
        // 2 gives 400 - 400 = 0.
        return model->spread() * static_cast<float>(position) + selector->scrollOffset();
    }
    static bool shown(const engine::Node* node) { return node != nullptr && node->isVisible(); }

    std::shared_ptr<VxModelObjectCharacterSelector> model;
};

TEST_F(VxPObjectCharacterSelectorTest, AFlickDecaysFasterAtTheEndsAndSettlesOnTheNearestItem)
{
    freeCharacters(5);
    settings()->setSelectedCharacter(2);
    VxPObjectCharacterSelector* selector = build();
    // The strip glides to its place, so it gets time to come to rest and is compared with a
    // tolerance.
    frames(selector, 200);
    EXPECT_NEAR(selector->scrollOffset(), -400.0f, 0.5f);

    Finger finger(selector);
    ASSERT_TRUE(finger.down(0.0f));
    const float target = selector->scrollTarget();
    // A step of 25 moves the target by 25 * 1.2 = 30. That is below the speed limit of 50, so the
    // velocity is 30 as well.
    finger.drag(25.0f);
    EXPECT_FLOAT_EQ(selector->scrollTarget() - target, 30.0f);
    EXPECT_FLOAT_EQ(selector->velocity(), 30.0f);
    finger.up();
    EXPECT_FALSE(selector->dragging());

    int endFrames = 0;
    int frameCount = 0;
    // Follows the free run down to a speed of 2. The frame limit keeps the loop from running
    // forever if the decay fails.
    while (std::fabs(selector->velocity()) > 2.0f && frameCount < 1000) {
        // Position and velocity are read before the update because the factor depends on where the
        // strip was when the frame began.
        const std::int32_t position = selector->position();
        const bool atEnd = position == 0 || position == 4;
        const float before = selector->velocity();
        selector->update(1.0f / 60.0f);
        // From 30, one frame gives 28.2 between the ends, but 30 * 0.94 * 0.7 = 19.74 at the first
        // or last item.
        EXPECT_FLOAT_EQ(selector->velocity(), before * 0.94f * (atEnd ? 0.7f : 1.0f)) << "frame " << frameCount;
        endFrames += atEnd ? 1 : 0;
        ++frameCount;
    }
    // Makes sure that the stronger braking at an end was really met in the loop.
    EXPECT_GT(endFrames, 0);
    EXPECT_LT(frameCount, 100);
    frames(selector, 300);
    // The strip went right, towards the first items, and stopped with the
    // current item in the middle; free characters are selected at once.
    EXPECT_EQ(selector->position(), 0);
    // Half the spread: closer to the middle than this, no other item can be nearer.
    EXPECT_LT(std::fabs(itemX(selector, selector->position())), 100.0f);
    EXPECT_NEAR(selector->scrollOffset(), 0.0f, 0.5f);
    EXPECT_EQ(settings()->selectedCharacter(), 0);
}

TEST_F(VxPObjectCharacterSelectorTest, ADragStepMovesTheTargetBy1Point2ItsLengthAndLimitsTheSpeed)
{
    freeCharacters(3);
    // The target takes the whole step times 1.2, while the velocity is the same figure held within
    // -50 and 50. A step of -100 therefore gives -120 and -50, a step of 10 gives 12 for both.
    const struct {
        float step;
        float targetMove;
        float velocity;
    } cases[] = {{50.0f, 60.0f, 50.0f}, {-100.0f, -120.0f, -50.0f}, {10.0f, 12.0f, 12.0f}};
    for (const auto& c : cases) {
        // A fresh selector for each case, so no velocity or offset carries over.
        VxPObjectCharacterSelector* selector = build();
        Finger finger(selector);
        ASSERT_TRUE(finger.down(0.0f));
        const float target = selector->scrollTarget();
        finger.drag(c.step);
        EXPECT_TRUE(selector->dragging());
        EXPECT_FLOAT_EQ(selector->scrollTarget() - target, c.targetMove) << c.step;
        EXPECT_FLOAT_EQ(selector->velocity(), c.velocity) << c.step;
        finger.up();
    }
}

TEST_F(VxPObjectCharacterSelectorTest, ATapMovesByTheItemsBetweenItAndTheMiddle)
{
    freeCharacters(5);
    // The distance divided by the spread is rounded to whole items: 150 / 200 is 0.75 and moves by
    // one, 90 / 200 is 0.45 and moves by none. A goal outside the list is ignored, not brought to
    // the end: 510 from item 2 means three items on, to 5, and the selector stays at 2 instead of
    // going to 4.
    const struct {
        std::int32_t from;
        float x;
        std::int32_t to;
    } cases[] = {{2, 150.0f, 3}, {2, 90.0f, 2},  {2, -110.0f, 1}, {2, 390.0f, 4},
                 {2, 510.0f, 2}, {4, 150.0f, 4}, {0, -110.0f, 0}, {2, -520.0f, 2}};
    for (const auto& c : cases) {
        settings()->setSelectedCharacter(c.from);
        VxPObjectCharacterSelector* selector = build();
        ASSERT_EQ(selector->position(), c.from);
        Finger finger(selector);
        // Down and up with no drag between them make a tap.
        ASSERT_TRUE(finger.down(c.x));
        finger.up();
        EXPECT_EQ(selector->position(), c.to) << "from " << c.from << " at " << c.x;
        // The characters are free, so the tap saves the selection without waiting for a frame.
        EXPECT_EQ(settings()->selectedCharacter(), c.to);
    }
}

TEST_F(VxPObjectCharacterSelectorTest, ASavedSelectionOutsideTheListIsBroughtIntoIt)
{
    freeCharacters(3);
    // The values are far past the end, before the start, and just one past the last index of 2.
    for (const auto& [saved, expected] : {std::pair{57, 2}, std::pair{-1, 0}, std::pair{3, 2}}) {
        settings()->setSelectedCharacter(saved);
        VxPObjectCharacterSelector* selector = build();
        EXPECT_EQ(selector->items().size(), 3u);
        EXPECT_EQ(selector->position(), expected) << saved;
        frames(selector, 20);
        EXPECT_EQ(settings()->selectedCharacter(), expected) << "free: selected at once";
        // A selection made elsewhere outside the list is brought in too.
        settings()->setSelectedCharacter(saved);
        selector->update(0.0f);
        EXPECT_EQ(selector->position(), expected);
        // From here on the index is passed in directly. unlockAt() and the touches after it carry
        // no expectation; they must simply get through with the bad index and the bad saved value.
        selector->moveTo(saved);
        EXPECT_EQ(selector->position(), expected);
        selector->unlockAt(saved);
        Finger finger(selector);
        finger.down(0.0f);
        finger.up();
        frames(selector, 5);
    }
}

TEST_F(VxPObjectCharacterSelectorTest, WithoutCharactersNothingIsBuiltAndTouchesAreIgnored)
{
    // There is no item this could be brought to, so the value must still be 4 at the end.
    settings()->setSelectedCharacter(4);
    set<VxAttributeAnimation>(model, "Unlock Button", animation(1));
    set<VxAttributeAnimation>(model, "Unlock Suggestion", animation(1));
    VxPObjectCharacterSelector* selector = build();
    EXPECT_TRUE(selector->items().empty());
    EXPECT_FALSE(shown(selector->unlockButton()));
    EXPECT_FALSE(shown(selector->suggestionButton()));
    Finger finger(selector);
    EXPECT_FALSE(finger.down(0.0f));
    // A move and an end follow although the touch was refused, to show that they start no drag.
    finger.drag(30.0f);
    finger.up();
    EXPECT_FALSE(selector->dragging());
    // These calls would each reach for an item; with an empty list they have to return without
    // touching one.
    selector->moveTo(1);
    selector->unlockAt(0);
    selector->unlockCurrent();
    selector->purchaseCompleted("anything");
    // Called with no null check: the button is created when its animation is set, and stays hidden
    // while there is nothing to suggest.
    selector->suggestionButton()->activate();
    frames(selector, 5);
    EXPECT_EQ(settings()->selectedCharacter(), 4);
}

TEST_F(VxPObjectCharacterSelectorTest, ScrollingOverALockedCharacterKeepsTheSelectionOverAnUnlockedOneSelectsIt)
{
    character("First", "kFree");
    character("Locked", "kInGameCurrency", 100.0f);
    character("Third", "kFree");
    VxPObjectCharacterSelector* selector = build();
    frames(selector, 60);
    Finger finger(selector);
    ASSERT_TRUE(finger.down(0.0f));
    // Divided by 1.2 so that the target moves by exactly 200, one item.
    finger.drag(-200.0f / 1.2f);
    // The finger stays down, so the strip follows the target and not a flick.
    frames(selector, 60);
    EXPECT_EQ(selector->position(), 1);
    // Position and selection part here: the strip stands on the locked item 1 while the saved
    // selection remains 0.
    EXPECT_EQ(settings()->selectedCharacter(), 0);
    // Measured from where the finger went down, so this is a second step of one item.
    finger.drag(-400.0f / 1.2f);
    frames(selector, 60);
    EXPECT_EQ(selector->position(), 2);
    EXPECT_EQ(settings()->selectedCharacter(), 2);
    finger.up();
}

TEST_F(VxPObjectCharacterSelectorTest, TheUnlockButtonShowsForALockedCurrentCharacterARewardedVideoNeverUnlocks)
{
    character("Free", "kFree");
    character("Video", "kRewardedVideos", 20.0f);
    // One frame gives a plain button; with more than one there is also an animation node, which
    // shows and hides with the button.
    for (int frameCount : {1, 3}) {
        set<VxAttributeAnimation>(model, "Unlock Button", animation(frameCount));
        VxPObjectCharacterSelector* selector = build();
        ASSERT_NE(selector->unlockButton(), nullptr);
        EXPECT_EQ(selector->unlockAnimation() != nullptr, frameCount > 1);
        EXPECT_FALSE(shown(selector->unlockButton()));
        selector->moveTo(1);
        selector->update(0.0f);
        EXPECT_TRUE(shown(selector->unlockButton()));
        EXPECT_EQ(shown(selector->unlockAnimation()), frameCount > 1);
        selector->unlockButton()->activate();
        // Twice the ten frames a web link unlock takes, so a delayed unlock would have happened by
        // now.
        frames(selector, 20);
        EXPECT_FALSE(unlocked(1));
        EXPECT_EQ(settings()->selectedCharacter(), 0);
        EXPECT_TRUE(notices.empty());
    }
}

TEST_F(VxPObjectCharacterSelectorTest, AWebLinkUnlockCompletesTenFramesAfterThePressWithTheNoSound)
{
    set<VxAttributeSound>(model, "Unlock Yes", tone());
    set<VxAttributeSound>(model, "Unlock No", tone());
    character("Free", "kFree");
    auto web = character("Web", "kWebLink");
    // All three links unlock the character, but just the https one is handed on to be opened.
    for (const std::string link : {"https://example.com/hero", "", "file:///etc/passwd"}) {
        set<VxAttributeString>(web, "Web Link", link);
        // The previous round unlocked the character, and the reset locks it again. The record of
        // opened links is emptied for the same reason.
        settings()->reset(false);
        opened.clear();
        VxPObjectCharacterSelector* selector = build();
        selector->moveTo(1);
        selector->unlockAt(1);
        EXPECT_TRUE(selector->unlockPending());
        // rfind with position 0 can match at the start alone, so this tests for the prefix.
        EXPECT_EQ(opened, link.rfind("https://", 0) == 0 ? std::vector<std::string>{link} : std::vector<std::string>{})
            << link;
        // Nine frames leave the unlock pending and the tenth completes it.
        frames(selector, 9);
        EXPECT_FALSE(unlocked(1)) << link;
        selector->update(1.0f / 60.0f);
        EXPECT_TRUE(unlocked(1)) << link;
        EXPECT_EQ(settings()->selectedCharacter(), 1);
        // State 1 marks the sound that was started, 0 the one that was not.
        EXPECT_EQ(selector->unlockNoSound()->state(), 1);
        EXPECT_EQ(selector->unlockYesSound()->state(), 0);
        // The selection is also written to the store, not just kept in memory.
        EXPECT_EQ(store()->getIntegerForKey("VXP_selectedCharacter"), 1);
    }
}

TEST_F(VxPObjectCharacterSelectorTest, TheSuggestionIsTheAffordableCharacterAndGoesOnceItIsUnlocked)
{
    set<VxAttributeAnimation>(model, "Unlock Suggestion", animation(1));
    character("Free", "kFree");
    character("Cheap", "kInGameCurrency", 30.0f);
    character("Dear", "kInGameCurrency", 50.0f);
    // With 40 coins the character at 30 can be bought and the one at 50 cannot, which leaves one
    // candidate.
    coins().total = 40;
    // With a single candidate any draw has to lead to it, including one far larger than the list.
    for (int draw : {0, 1, 2, 5, 32767}) {
        // The draw is captured by value, so the source stays valid after the loop; the last one
        // remains in use for the selectors built below.
        VxRandom::setSource([draw] { return draw; });
        EXPECT_EQ(build()->suggestion(), 1) << draw;
    }
    VxPObjectCharacterSelector* selector = build();
    ASSERT_NE(selector->suggestionButton(), nullptr);
    EXPECT_TRUE(shown(selector->suggestionButton()));
    selector->update(0.5f);
    // The button pulses by up to a twentieth of its size: after 0.5 seconds the scale is 1 +
    // sin(1.5) / 20, about 1.05.
    EXPECT_FLOAT_EQ(selector->suggestionButton()->getScaleX(), 1.0f + std::sin(1.5f) / 20.0f);

    // One press moves to the character, pays 30 of the 40 coins, unlocks and selects it, all
    // without a frame in between.
    selector->suggestionButton()->activate();
    EXPECT_EQ(selector->position(), 1);
    EXPECT_TRUE(unlocked(1));
    EXPECT_EQ(settings()->selectedCharacter(), 1);
    EXPECT_EQ(coins().total, 10);
    // -2 means that the suggestion was used up, while -1 below means that none was found at
    // building time. The button itself hides on the next update.
    EXPECT_EQ(selector->suggestion(), -2);
    selector->update(0.0f);
    EXPECT_FALSE(shown(selector->suggestionButton()));

    // Nothing left that 10 coins buy.
    VxPObjectCharacterSelector* later = build();
    EXPECT_EQ(later->suggestion(), -1);
    EXPECT_FALSE(shown(later->suggestionButton()));
}

TEST_F(VxPObjectCharacterSelectorTest, ACoinPriceIsComparedAsAFloatAndPaidTruncated)
{
    set<VxAttributeSound>(model, "Unlock Yes", tone());
    set<VxAttributeSound>(model, "Unlock No", tone());
    character("Free", "kFree");
    character("Priced", "kInGameCurrency", 30.9f);
    // 30 coins are fewer than 30.9, so the purchase fails and nothing is taken. 31 are enough, and
    // the price paid is cut to 30, which leaves 1.
    const struct {
        std::int32_t balance;
        bool unlocks;
        std::int32_t left;
    } cases[] = {{30, false, 30}, {31, true, 1}};
    for (const auto& c : cases) {
        settings()->reset(false);
        notices.clear();
        // Set after the reset, so that the figures of the case are the ones in force.
        coins().total = c.balance;
        coins().current = c.balance;
        VxPObjectCharacterSelector* selector = build();
        selector->moveTo(1);
        // Captures just the unlock, so messages from building and moving are not searched.
        testing::internal::CaptureStderr();
        selector->unlockAt(1);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(unlocked(1), c.unlocks);
        EXPECT_EQ(coins().total, c.left);
        EXPECT_EQ(settings()->selectedCharacter(), c.unlocks ? 1 : 0);
        EXPECT_EQ(selector->unlockYesSound()->state(), c.unlocks ? 1 : 0);
        EXPECT_EQ(selector->unlockNoSound()->state(), c.unlocks ? 0 : 1);
        // The text has to match the logged message letter for letter.
        EXPECT_EQ(logged.find("not enought coins to unlock") != std::string::npos, !c.unlocks);
        EXPECT_EQ(notices, c.unlocks ? std::vector<std::string>{}
                                     : std::vector<std::string>{"Sorry, you don't have enough currency!"});
        // Keeps a sound started in this case from playing on into the next one.
        VxSound::stopSounds(0, false);
    }
}

TEST_F(VxPObjectCharacterSelectorTest, AnInAppPurchaseUnlocksTheCurrentCharacterAndTheBridgeForgetsADeadSelector)
{
    set<VxAttributeSound>(model, "Unlock Yes", tone());
    character("Free", "kFree");
    set<VxAttributeString>(character("Hero", "kInAppPurchase", 2.0f), "Store Identifier", "hero.pack");
    // Has no store identifier, so there is nothing to ask the store for and the character stays
    // locked.
    character("Nameless", "kInAppPurchase", 2.0f);
    VxPObjectCharacterSelector* selector = nullptr;
    {
        // The pool gives up its reference at the closing brace. The retain above it is then the
        // last one, so the release at the end of the test destroys the selector at once.
        engine::AutoreleasePool pool;
        selector = VxPObjectCharacterSelector::create(model);
        selector->retain();
    }
    selector->moveTo(2);
    selector->unlockAt(2);
    EXPECT_FALSE(unlocked(2)) << "no store identifier: no purchase";

    selector->moveTo(1);
    testing::internal::CaptureStderr();
    // The purchase completes within this call here, so the results can be checked without running
    // frames.
    selector->unlockAt(1);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("[VxPObjectButtonPurchase] purchase did complete: hero.pack"), std::string::npos);
    EXPECT_TRUE(unlocked(1));
    EXPECT_EQ(settings()->selectedCharacter(), 1);
    EXPECT_EQ(selector->unlockYesSound()->state(), 1);

    VxPurchaseBridge* bridge = VxPurchaseBridge::getInstance();
    // The bridge keeps a pointer to the selector to report purchases. The selector has to withdraw
    // it when it is destroyed, or the next purchase would reach a dead object.
    EXPECT_EQ(bridge->listener(), selector);
    selector->release();
    EXPECT_EQ(bridge->listener(), nullptr);
}

TEST_F(VxPObjectCharacterSelectorTest, TheScreenBuildsItsSelectorAndGivesItItsPhase)
{
    freeCharacters(2);
    // The selector's model becomes part of the screen's model, so the screen creates the selector
    // itself, without build().
    screenModel->addChild(model, true);
    StoreMenuScreen* screen = runScreen<StoreMenuScreen>();
    VxPObjectCharacterSelector* selector = VxPObjectCharacterSelector::findIn(screen);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(screen->registeredObjects().at(model), selector);
    EXPECT_EQ(selector->items().size(), 2u);
    // Stepping the screen is enough to advance the selector's own time.
    screen->update(0.25f);
    EXPECT_GT(selector->time(), 0.0f);
    // A new phase is passed on to the selector and starts its time again from zero.
    screen->setPhase(1);
    EXPECT_EQ(selector->phase(), 1);
    EXPECT_FLOAT_EQ(selector->time(), 0.0f);
    // Callers may ask without having a screen.
    EXPECT_EQ(VxPObjectCharacterSelector::findIn(nullptr), nullptr);
}

TEST_F(VxPObjectCharacterSelectorTest, IconsShowTheLockStateAndTheCurrentItem)
{
    auto first = character("First", "kFree");
    giveIcons(first, true, true, true);
    auto second = character("Second", "kFree");
    giveIcons(second, true, false, true);
    auto locked = character("Locked", "kInGameCurrency", 10.0f);
    giveIcons(locked, false, true, false);
    // "Locked" is given no regular icon, so its default animation has to fill the place. "Bare"
    // has neither and keeps a null icon.
    set<VxAttributeAnimation>(locked, "Default Animation", animation(1));
    auto bare = character("Bare", "kInGameCurrency", 10.0f);

    VxPObjectCharacterSelector* selector = build();
    // A reference to the selector's own list, so the checks after the move see the icons' current
    // state.
    const std::vector<VxSelectorItem>& items = selector->items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_NE(items[2].regularIcon, nullptr) << "the default animation stands in";
    EXPECT_EQ(items[3].regularIcon, nullptr);
    EXPECT_EQ(items[2].regularIcon->getParent(), selector);

    // The current unlocked item shows its selected icon, the others their
    // regular one; a locked item its locked icon.
    EXPECT_TRUE(shown(items[0].selectedIcon));
    EXPECT_FALSE(shown(items[0].regularIcon));
    EXPECT_FALSE(shown(items[0].lockedIcon));
    EXPECT_FALSE(shown(items[1].selectedIcon));
    EXPECT_TRUE(shown(items[1].regularIcon));
    EXPECT_TRUE(shown(items[2].lockedIcon));
    EXPECT_FALSE(shown(items[2].regularIcon));

    selector->moveTo(1);
    // Applies the new current item to the icons directly, without a frame that would also move the
    // strip.
    selector->refreshIcons();
    EXPECT_FALSE(shown(items[0].selectedIcon));
    EXPECT_TRUE(shown(items[0].regularIcon));
    EXPECT_TRUE(shown(items[1].selectedIcon));
    // Items sit Spread apart from the strip's offset.
    selector->update(0.0f);
    // Compares neighbouring items by the icon each of them shows now; the distance is the spread,
    // wherever the strip stands.
    EXPECT_FLOAT_EQ(items[1].selectedIcon->getPositionX() - items[0].regularIcon->getPositionX(), 200.0f);
}

// The interface screen's random unlock with a selector on the screen.
using VxCharacterSelectorScreenTest = playertest::VxCharacterStoreFixture;

TEST_F(VxCharacterSelectorScreenTest, TheRandomUnlockMovesTheSelectorToTheDrawnCharacterAndUnlocksIt)
{
    character("Free", "kFree");
    character("Cheap", "kInGameCurrency", 30.0f);
    character("Dear", "kInGameCurrency", 500.0f);
    character("Cheap too", "kInGameCurrency", 35.0f);
    // Enough for "Cheap" at 30 and "Cheap too" at 35 but not for "Dear" at 500; "Free" is unlocked
    // already and is no candidate.
    coins().total = 40;
    auto selectorModel = addNewModel<VxModelObjectCharacterSelector>("Selector");
    screenModel->addChild(selectorModel, true);
    auto unlock = addNewModel<VxModelObjectButton>("Unlock");
    set<VxAttributeStringList>(unlock, "Action", "kUnlockCharacter");
    screenModel->addChild(unlock, true);

    auto* screen = hold(new VxPScreenUi(screenModel));
    // The fixture holds a reference of its own, so the one that came with new is given back.
    screen->release();
    // Building the screen's objects happens here, so the selector can be found from now on.
    ASSERT_TRUE(screen->init());
    VxPObjectCharacterSelector* selector = VxPObjectCharacterSelector::findIn(screen);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->position(), 0);
    // Candidates 1 and 3: the draw 1 takes the second of them.
    VxRandom::setSource([] { return 1; });
    screen->unlockRandomCharacter(nullptr);
    EXPECT_EQ(selector->position(), 3);
    EXPECT_TRUE(unlocked(3));
    EXPECT_FALSE(unlocked(1));
    EXPECT_EQ(settings()->selectedCharacter(), 3);
    // 40 coins less the price of 35.
    EXPECT_EQ(coins().total, 5);
}

} // namespace
