/*
 * Drives VxPScreen through its phases, button presses, key focus, interval buttons, coin rewards,
 * overlays, ad counts and background music. A test first fills the screen model with attributes
 * and button models, then calls build(), which turns them into nodes; nodeOf leads from a button
 * model back to its node. RecordingScreen overrides openNextScreen, so a press that opens
 * something ends up in a list instead of changing the screen. Time is moved on by hand, either
 * with update on the screen or, after onEnter, through the director's scheduler. The model and
 * settings controllers are shared by the whole process, so the fixture resets both before and
 * after a test.
 */
#include "player/screens/VxPScreen.h"

#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/menu/Menu.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/resources/VxModelSound.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenStart.h"
#include "player/interface/VxPObjectButton.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxScoreTable.h"
#include "player/sound/VxSound.h"
#include "player/sound/VxSoundController.h"
#include "support/KeyTableSupport.h"
#include "support/TestSounds.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// A settings controller that counts its saves.
class CountingSettings : public VxPSettingsController {
public:
    // Does not call the base, so collecting a coin in a test raises this count and the save of the
    // real controller does not run.
    void save() override { ++saves; }
    int saves = 0;
};

// A screen that records what its buttons open.
class RecordingScreen : public VxPScreen {
public:
    explicit RecordingScreen(const std::shared_ptr<VxModelScreen>& model) : VxPScreen(model) {}
    // Does not call the base either: the button models are kept in the order of the presses, so a
    // test can tell one opening from two.
    void openNextScreen(const std::shared_ptr<VxModelObjectButton>& button) override { opened.push_back(button); }
    std::vector<std::shared_ptr<VxModelObjectButton>> opened;
};

// The attribute of the name, added to the model when it has none.
template <typename A>
A* attributeOf(const std::shared_ptr<VxModel>& model, const char* name)
{
    if (A* found = boundAttribute<A>(*model, name)) {
        return found;
    }
    // The new attribute is given the model as its owner. Callers use the returned pointer at once
    // and do not delete it.
    return new A(name, model.get());
}

// Holds one screen model and the screens built on it. Buttons have to be added before build(),
// because their nodes are made from the model at that point. A test may build several screens on
// the same model, and may replace the model between cases.
class VxPScreenTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a value that is already in the environment, so a run can still
        // choose another audio driver.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Models and settings left by an earlier test would otherwise be found here, so both go
        // before the new screen model is added.
        VxModelController::getInstance()->clearAllModels();
        VxPSettingsController::destroyInstance();
        screenModel = addNewModel<VxModelScreen>("Menu");
    }

    void TearDown() override
    {
        // The screens were made with new and are held by the fixture's own reference. They are
        // released before the settings and the models they were built from are cleared.
        for (RecordingScreen* screen : screens) {
            screen->release();
        }
        VxPSettingsController::destroyInstance();
        VxModelController::getInstance()->clearAllModels();
    }

    void setScreenInt(const char* name, int value)
    {
        attributeOf<VxAttributeInt>(screenModel, name)->setValue(value, true);
    }

    // Registers a button model and hangs it under the current screen model. It must run after any
    // replacement of screenModel, or the button lands under the old one.
    std::shared_ptr<VxModelObjectButton> button(const char* name, float x, float y, int zDepth = 0,
                                                const char* action = "")
    {
        auto model = addNewModel<VxModelObjectButton>(name);
        model->setPosition(engine::Vec2(x, y));
        model->setZDepth(zDepth);
        attributeOf<VxAttributeStringList>(model, "Action")->setValue(action, true);
        screenModel->addChild(model, true);
        return model;
    }

    // Makes a screen on the current model and keeps it for TearDown to release. Calling it twice
    // on one model gives two screens with separate nodes, which several tests use to compare
    // settings or to lay one screen over another.
    RecordingScreen* build()
    {
        auto* screen = new RecordingScreen(screenModel);
        screens.push_back(screen);
        screen->buildFromModel("", true);
        EXPECT_TRUE(screen->init());
        return screen;
    }

    // Looks the node up by model, not by name, so buttons that share a name stay distinct. The
    // result is null when the model has no node in this screen or its node is no button.
    static VxPObjectButton* nodeOf(VxPScreen* screen, const std::shared_ptr<VxModelObjectButton>& model)
    {
        auto found = screen->registeredObjects().find(model);
        return found == screen->registeredObjects().end() ? nullptr : dynamic_cast<VxPObjectButton*>(found->second);
    }

    // Collects the highlighted menu items in the order of the screen's object map. Comparing the
    // result with a list of one item therefore also proves that the previously highlighted button
    // was let go.
    static std::vector<engine::MenuItem*> selected(VxPScreen* screen)
    {
        std::vector<engine::MenuItem*> items;
        for (const auto& entry : screen->registeredObjects()) {
            auto* item = dynamic_cast<engine::MenuItem*>(entry.second);
            if (item && item->isSelected()) {
                items.push_back(item);
            }
        }
        return items;
    }

    std::shared_ptr<VxModelScreen> screenModel;
    std::vector<RecordingScreen*> screens;
};

// The same button model serves two screens: the first is built with 0 close frames, the second
// with 3.
TEST_F(VxPScreenTest, ButtonActionRunsAtOnceWithoutCloseAnimationElseAfterIt)
{
    auto go = button("Go", 100, 100);
    setScreenInt("Close Animation Frames", 0);
    RecordingScreen* screen = build();
    nodeOf(screen, go)->activate();
    ASSERT_EQ(screen->opened.size(), 1u);
    EXPECT_EQ(screen->opened.front(), go);
    // With no close animation the screen does not enter the closing phase, which is phase 2 below;
    // it stays in phase 0.
    EXPECT_EQ(screen->phase(), 0);

    setScreenInt("Close Animation Frames", 3);
    RecordingScreen* closing = build();
    // The scheduler reaches the screen only once it is entered, so without this call the updates
    // below would not move the close animation on.
    closing->onEnter();
    nodeOf(closing, go)->activate();
    EXPECT_EQ(closing->phase(), 2);
    EXPECT_TRUE(closing->opened.empty());
    // A second press while closing queues nothing.
    nodeOf(closing, go)->activate();

    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Three frames last longer than 0.05 s but no longer than 0.05 + 0.06 = 0.11 s, so the
    // button's action is still waiting after this step and has run after the next.
    scheduler->update(0.05f);
    EXPECT_TRUE(closing->opened.empty());
    scheduler->update(0.06f);
    EXPECT_EQ(closing->opened.size(), 1u);
    // More time after the close animation must not run the action again; a queued second press
    // would show up here as a second entry.
    scheduler->update(0.2f);
    EXPECT_EQ(closing->opened.size(), 1u);
    closing->onExit();
}

// Phase 0 is the opening and phase 1 the idle phase. With 3 open frames the change falls between
// 0.05 s and 0.11 s, as for the close animation.
TEST_F(VxPScreenTest, PhasesFollowTheOpenAndIdleFrames)
{
    setScreenInt("Open Animation Frames", 3);
    setScreenInt("Idle Animation Frames", 0);
    RecordingScreen* screen = build();
    EXPECT_EQ(screen->phase(), 0);
    screen->update(0.05f);
    EXPECT_EQ(screen->phase(), 0);
    screen->update(0.06f);
    EXPECT_EQ(screen->phase(), 1);
    // The time left over from the opening is dropped: the idle phase starts at exactly 0 and not
    // with the part of the last step that ran past the end.
    EXPECT_EQ(screen->phaseTime(), 0.0f);

    // Without the loop flag the idle phase runs on.
    screen->update(0.02f);
    EXPECT_FLOAT_EQ(screen->phaseTime(), 0.02f);
    // With it, 0 idle frames restart the idle phase on every frame.
    attributeOf<VxAttributeBool>(screenModel, "Idle Animation Loop")->setValue(true, true);
    screen->update(0.02f);
    EXPECT_EQ(screen->phase(), 1);
    EXPECT_EQ(screen->phaseTime(), 0.0f);
}

// Each showing counts once for both ads; a count reaching its frequency
// starts again. Bought removal counts nothing; a pause skips the
// interstitial count once.
TEST_F(VxPScreenTest, ShowingAScreenCountsItsAdsUnlessRemoved)
{
    attributeOf<VxAttributeBool>(screenModel, "Enable Banner Ad")->setValue(true, true);
    attributeOf<VxAttributeBool>(screenModel, "Enable Interstitial Ad")->setValue(true, true);
    attributeOf<VxAttributeFloat>(screenModel, "Banner Ad Freq.")->setValue(2.0f, true);
    attributeOf<VxAttributeFloat>(screenModel, "Interstitial Ad Freq.")->setValue(3.0f, true);
    // Expected counts after each showing, with a frequency of 2 for banners and 3 for
    // interstitials. The counted showings take the banner through 1, 2 → 0, 1, 2 → 0. The
    // interstitial goes to 1, is skipped by the pause, then goes to 2 and 3 → 0. The first and
    // last rows have ads removed and leave both counts as they were.
    const struct {
        bool removed;
        bool paused;
        int banner;
        int interstitial;
    } steps[] = {
        {true, false, 0, 0},  {false, false, 1, 1}, {false, true, 0, 1},
        {false, false, 1, 2}, {false, false, 0, 0}, {true, true, 0, 0},
    };
    RecordingScreen* screen = build();
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        VxPSettingsController::getInstance()->setRemoveAdsPurchased(steps[i].removed);
        // The request is made again just for the rows that need it, because a counted showing
        // clears it. In the last row ads are removed, so nothing is counted and the request is
        // still there afterwards.
        if (steps[i].paused) {
            screen->requestPause();
        }
        screen->showAds();
        EXPECT_EQ(screenModel->bannerShowCount(), steps[i].banner);
        EXPECT_EQ(screenModel->interstitialShowCount(), steps[i].interstitial);
        EXPECT_EQ(screen->isPauseRequested(), steps[i].removed && steps[i].paused) << "cleared by a counted showing";
    }
}

// Buttons A and B share depth 5 and must still get different parents, so menus are not shared
// between buttons of the same depth.
TEST_F(VxPScreenTest, EveryButtonGetsAMenuOfItsOwnAtItsDepth)
{
    auto a = button("A", 0, 0, 5);
    auto b = button("B", 0, 200, 5);
    auto low = button("Low", 0, 400, 1);
    RecordingScreen* screen = build();
    std::vector<engine::Node*> menus;
    // The interface node's children are the menus, marked by tag 100, and each holds exactly one
    // button. The button's depth is carried by its menu, which is why the checks below read the
    // parent's z order.
    for (engine::Node* child : screen->uiNode()->getChildren()) {
        EXPECT_EQ(child->getTag(), 100);
        EXPECT_EQ(child->getChildrenCount(), 1u);
        menus.push_back(child);
    }
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_EQ(nodeOf(screen, a)->getParent()->getLocalZOrder(), 5);
    EXPECT_EQ(nodeOf(screen, b)->getParent()->getLocalZOrder(), 5);
    EXPECT_NE(nodeOf(screen, a)->getParent(), nodeOf(screen, b)->getParent());
    EXPECT_EQ(nodeOf(screen, low)->getParent()->getLocalZOrder(), 1);
    EXPECT_EQ(screen->uiNode()->getLocalZOrder(), 2000);
    // Three buttons in three menus make six nodes, yet the update list has just three entries.
    EXPECT_EQ(screen->updateList().size(), 3u);
}

TEST_F(VxPScreenTest, ButtonsAreFoundByTheirWholeAction)
{
    auto back = button("Back", 0, 0, 0, "kBackButton");
    auto other = button("Other", 0, 0, 0, "kBackButton");
    RecordingScreen* screen = build();
    // "kBack" is the beginning of "kBackButton" and must not match it. Where several buttons share
    // an action, the single lookup gives the one made first.
    EXPECT_EQ(screen->findButtonByAction("kBack"), nullptr);
    EXPECT_EQ(screen->findButtonsByAction("kBackButton").size(), 2u);
    EXPECT_EQ(screen->findButtonByAction("kBackButton"), nodeOf(screen, back));
}

TEST_F(VxPScreenTest, KeyboardFocusMovesAlongTheAxisWithinItsBand)
{
    // Ids rise in the order the buttons are made: that is the map order.
    struct Case {
        // Label of the case, shown by SCOPED_TRACE when a check fails.
        const char* what;
        std::vector<engine::Vec2> positions;
        // Index into positions of the button highlighted before the key.
        int start; // -1: nothing highlighted
        // Key code: 12 moves towards greater y, 13 towards smaller y, 14 towards smaller x and 15
        // towards greater x.
        int direction;
        // Index into positions of the one button highlighted after the key.
        int expected;
    };
    // A target must lie on the side of the key and at most 100 off the axis. Among those the
    // smallest distance along the axis wins, then the smallest distance across it, then map order.
    // From (0, 0) with code 12, (50, 200) beats (0, 300) because 200 < 300; of (60, 200) and (-30,
    // 200) the second wins, being 30 off the axis and not 60. With no highlight the first button
    // is taken and the move starts from it within the same call.
    const std::vector<Case> cases = {
        {"first button, then on from it", {{0, 0}, {0, 100}}, -1, 12, 1},
        {"down from the first", {{0, 100}, {0, 0}}, -1, 13, 1},
        {"left", {{100, 0}, {0, 0}}, 0, 14, 1},
        {"right", {{0, 0}, {100, 0}}, 0, 15, 1},
        {"equally far on the opposite side never wins", {{0, 0}, {0, -50}, {0, 50}}, 0, 13, 1},
        {"nothing up there: stays", {{0, 0}, {0, -50}}, 0, 12, 0},
        {"more than 100 off the axis is never reached", {{0, 0}, {101, 300}}, 0, 12, 0},
        {"exactly 100 off the axis is reached", {{0, 0}, {100, 300}}, 0, 12, 1},
        {"nearest along the axis wins", {{0, 0}, {0, 300}, {50, 200}}, 0, 12, 2},
        {"equal along: nearer to the axis wins", {{0, 0}, {60, 200}, {-30, 200}}, 0, 12, 2},
        {"equal along and across: map order", {{0, 0}, {30, 200}, {-30, 200}}, 0, 12, 1},
        {"other codes only highlight the first", {{0, 0}, {0, 100}}, -1, 11, 0},
        {"other codes move nothing", {{0, 0}, {0, 100}}, 1, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Buttons of the previous case must not remain as models, and the fixture's button() needs
        // a fresh screen model to hang the new ones under.
        VxModelController::getInstance()->clearAllModels();
        screenModel = addNewModel<VxModelScreen>("Menu");
        std::vector<std::shared_ptr<VxModelObjectButton>> models;
        for (const engine::Vec2& position : c.positions) {
            models.push_back(button("B", position.x, position.y));
        }
        RecordingScreen* screen = build();
        if (c.start >= 0) {
            // Sets the starting highlight directly on the node, so the case does not depend on the
            // key handling it is about to test.
            nodeOf(screen, models[c.start])->selected();
        }
        screen->highlightButton(c.direction);
        EXPECT_EQ(selected(screen), std::vector<engine::MenuItem*>{nodeOf(screen, models[c.expected])});
    }
}

TEST_F(VxPScreenTest, TheKeysPassOverAnIntervalButtonThatLeadsNowhere)
{
    // A head-up display's lives: interval buttons without a link or an
    // action, which a press would only hide. Beside them, at the same
    // height, the kinds of button the keys still reach.
    struct Case {
        const char* what;
        float interval;
        const char* action;
        bool linked;
        // Whether keys or the default highlight end on one of the buttons.
        bool reached;
    };
    // An interval below 1 counts as no interval. A button with a real interval is passed over just
    // when it has neither a link nor an action; either of the two is enough to make it reachable.
    const Case cases[] = {
        {"interval, no link, no action", 2, "", false, false},
        {"interval 0.9 counts as none", 0.9f, "", false, true},
        {"no interval", 0, "", false, true},
        {"interval with an action", 2, "kPause", false, true},
        {"interval with a link", 2, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VxModelController::getInstance()->clearAllModels();
        screenModel = addNewModel<VxModelScreen>("HUD");
        auto target = addNewModel<VxModelScreen>("Elsewhere");
        std::vector<std::shared_ptr<VxModelObjectButton>> hearts;
        for (int i = 0; i < 3; ++i) {
            // The three stand at x = 0, 100 and 200 on one line, so left and right would find a
            // neighbour if these buttons could be reached.
            auto heart = button("Heart", 100.0f * static_cast<float>(i), 0, 0, c.action);
            attributeOf<VxAttributeFloat>(heart, "Interval")->setValue(c.interval, true);
            if (c.linked) {
                heart->navigationLink()->connect(target->attribute("Load"), true);
            }
            // Called after Interval has been set, so that the count starts from the new value.
            heart->resetInterval();
            hearts.push_back(heart);
        }
        RecordingScreen* screen = build();
        // Tries the four directions first and the default highlight afterwards, since either way
        // could pick a button that should be passed over.
        for (int direction : {12, 13, 14, 15}) {
            screen->highlightButton(direction);
        }
        screen->hilightDefaultButton();
        screen->pressHighlightedButton();
        EXPECT_EQ(selected(screen).empty(), !c.reached);
        for (const auto& heart : hearts) {
            EXPECT_EQ(nodeOf(screen, heart)->isVisible(), true);
        }
    }
}

TEST_F(VxPScreenTest, PressingTheHighlightedButtonActivatesIt)
{
    auto a = button("A", 0, 0);
    auto b = button("B", 0, 100);
    RecordingScreen* screen = build();
    // Nothing is highlighted yet, so this press has no target and must open nothing.
    screen->pressHighlightedButton();
    EXPECT_TRUE(screen->opened.empty());
    nodeOf(screen, b)->selected();
    screen->pressHighlightedButton();
    ASSERT_EQ(screen->opened.size(), 1u);
    EXPECT_EQ(screen->opened.front(), b);
}

TEST_F(VxPScreenTest, DefaultHighlightIsTheHighestDepthLastOfEqualsNeverNegative)
{
    // B and C tie at depth 7 and C, made later, wins. D is made last but has depth 1, which shows
    // that depth decides before order does.
    auto a = button("A", 0, 0, 2);
    auto b = button("B", 0, 100, 7);
    auto c = button("C", 0, 200, 7);
    auto d = button("D", 0, 300, 1);
    RecordingScreen* screen = build();
    screen->hilightDefaultButton();
    EXPECT_EQ(selected(screen), std::vector<engine::MenuItem*>{nodeOf(screen, c)});

    VxModelController::getInstance()->clearAllModels();
    screenModel = addNewModel<VxModelScreen>("Menu");
    // A single button at depth -1 is not taken even though there is no other choice.
    button("Negative", 0, 0, -1);
    RecordingScreen* negative = build();
    negative->hilightDefaultButton();
    EXPECT_TRUE(selected(negative).empty());
}

TEST_F(VxPScreenTest, IntervalButtonsShowOnTheFirstBuildsOnly)
{
    struct Case {
        float interval;
        bool hideForInterval;
        // Whether createFromModel gives a button, by build number.
        std::vector<bool> shown;
    };
    // With interval 2 the first two builds give a button and later ones give null. "Hide For
    // Interval" turns this round: null twice, then a button. Interval 0 sets no limit, so all four
    // builds give a button.
    const Case cases[] = {
        {2, false, {true, true, false, false}},
        {2, true, {false, false, true, true}},
        {0, false, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        auto model = addNewModel<VxModelObjectButton>("B");
        attributeOf<VxAttributeFloat>(model, "Interval")->setValue(c.interval, true);
        attributeOf<VxAttributeBool>(model, "Hide For Interval")->setValue(c.hideForInterval, true);
        model->resetInterval();
        // The count is kept with the model and moves on with each creation, so building repeatedly
        // from one model is what uses the interval up.
        for (size_t build = 0; build < c.shown.size(); ++build) {
            VxPObjectButton* made = VxPObjectButton::createFromModel(model, nullptr);
            EXPECT_EQ(made != nullptr, c.shown[build]) << "build " << build;
        }
    }

    // Pressing an interval button hides it at once.
    auto pressed = addNewModel<VxModelObjectButton>("P");
    attributeOf<VxAttributeFloat>(pressed, "Interval")->setValue(2, true);
    pressed->resetInterval();
    VxPObjectButton* made = VxPObjectButton::createFromModel(pressed, nullptr);
    ASSERT_NE(made, nullptr);
    made->activate();
    // The press changes what the button asks for; the node's visibility follows in update, for
    // which a step of no length is enough.
    made->update(0.0f);
    EXPECT_FALSE(made->isVisible());
    // The model remembers the press, apart from the node that was pressed.
    EXPECT_TRUE(pressed->used());
}

TEST_F(VxPScreenTest, HiddenButtonStaysInvisibleAndPlaceholderStillPresses)
{
    auto model = addNewModel<VxModelObjectButton>("B");
    VxPObjectButton* made = VxPObjectButton::createFromModel(model, nullptr);
    ASSERT_NE(made, nullptr);
    // The model has no picture set, so the button falls back to a 100 × 100 area and can still be
    // highlighted.
    EXPECT_EQ(made->getContentSize().width, 100.0f);
    EXPECT_EQ(made->getContentSize().height, 100.0f);
    made->selected();
    EXPECT_TRUE(made->isSelected());
    made->unselected();

    attributeOf<VxAttributeBool>(model, "Hidden")->setValue(true, true);
    // Asking for visibility does not override the model's Hidden attribute: the next update hides
    // the node again.
    made->setVisible(true);
    made->update(0.0f);
    EXPECT_FALSE(made->isVisible());
}

TEST_F(VxPScreenTest, MuteAllFollowsBothFlags)
{
    button("All", 0, 0, 0, "kMuteAllSound");
    auto effects = button("Effects", 0, 100, 0, "kMuteSoundEffects");
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    // Starts from a mixed state, with music muted and effects not. The button for both then counts
    // as off, because it is selected only while both flags are set.
    settings->muteBackgroundSound = true;
    RecordingScreen* screen = build();
    engine::MenuItem* all = screen->findButtonByAction("kMuteAllSound");
    ASSERT_NE(all, nullptr);
    EXPECT_FALSE(all->isSelected());

    // From the mixed state the press sets the missing flag and keeps the other one; flipping each
    // flag would have turned the music back on. The separate effects button is refreshed by the
    // same press.
    all->activate();
    EXPECT_TRUE(settings->muteEffectsSound);
    EXPECT_TRUE(settings->muteBackgroundSound);
    EXPECT_TRUE(all->isSelected());
    EXPECT_TRUE(nodeOf(screen, effects)->isSelected());

    all->activate();
    EXPECT_FALSE(settings->muteEffectsSound);
    EXPECT_FALSE(settings->muteBackgroundSound);
    EXPECT_FALSE(all->isSelected());
    EXPECT_FALSE(nodeOf(screen, effects)->isSelected());
}

TEST_F(VxPScreenTest, ACoinRewardOfAnyStoredNumberCountsAsAWholeNumber)
{
    // The fraction is cut off towards zero: 2.9 gives 2, and -1.5 gives -1 where rounding down
    // would give -2. NaN needs its own handling, since converting it to an integer is undefined in
    // C++; it counts as 0.
    const struct {
        float stored;
        std::int32_t counted;
    } cases[] = {
        {2.9f, 2},
        {-1.5f, -1},
        {std::nanf(""), 0},
    };
    VxPSettingsController::installInstance(new CountingSettings());
    RecordingScreen* screen = build();
    installStandardKeys();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto coin = addNewModel<VxModelAssetPowerup>("Coin");
        attributeOf<VxAttributeStringList>(coin, "Powerup Type")->setValue("kPowerupCoin", true);
        // Stored as a model file stores it: as read, not clamped.
        msgpack::object_handle record = packed([&](auto& p) {
            // The record is a map with one entry, from the id of the key "value" to the stored
            // float.
            p.pack_map(1);
            p.pack(keyIdForUnpacking("value"));
            p.pack(c.stored);
        });
        coin->attribute("Reward Coins")->unpackAttributes(VxPackContext::fromObject(record.get()));
        coin->attribute("Reward Points")->unpackAttributes(VxPackContext::fromObject(record.get()));
        VxScoreEntry& global = scoresFor("");
        // A copy on purpose: global refers to the live record, which collectCoin changes. The
        // checks use differences because the record keeps the rewards of the earlier cases.
        const VxScoreEntry before = global;
        EXPECT_TRUE(screen->collectCoin(coin));
        EXPECT_EQ(global.coins.current - before.coins.current, c.counted);
        EXPECT_EQ(global.points.current - before.points.current, c.counted);
    }
}

TEST_F(VxPScreenTest, CoinOutsideAWorldRewardsTheGameWideRecordOnceAndSaves)
{
    // The settings controller takes the object over and it is not deleted here; the pointer is
    // kept to read the number of saves.
    auto* settings = new CountingSettings();
    VxPSettingsController::installInstance(settings);
    auto coin = addNewModel<VxModelAssetPowerup>("Coin");
    attributeOf<VxAttributeStringList>(coin, "Powerup Type")->setValue("kPowerupCoin", true);
    attributeOf<VxAttributeFloat>(coin, "Reward Coins")->setValue(3.7f, true);
    attributeOf<VxAttributeFloat>(coin, "Reward Points")->setValue(10.0f, true);
    VxScoreEntry& global = scoresFor("");
    const VxScoreEntry before = global;

    RecordingScreen* screen = build();
    EXPECT_TRUE(screen->collectCoin(coin));
    // 3.7 coins are paid as 3, and the running and total figures rise alike. Points are rewarded
    // in the same collection, yet there is one save for both.
    EXPECT_EQ(global.coins.current, before.coins.current + 3);
    EXPECT_EQ(global.coins.total, before.coins.total + 3);
    EXPECT_EQ(global.points.current, before.points.current + 10);
    EXPECT_GE(global.coins.best, global.coins.current);
    EXPECT_EQ(settings->saves, 1);

    auto magnet = addNewModel<VxModelAssetPowerup>("Magnet");
    attributeOf<VxAttributeStringList>(magnet, "Powerup Type")->setValue("kPowerupMagnet", true);
    // A powerup of another type and a null model are both refused: the result is false, nothing is
    // saved and the record stays as it was.
    EXPECT_FALSE(screen->collectCoin(magnet));
    EXPECT_FALSE(screen->collectCoin(nullptr));
    EXPECT_EQ(settings->saves, 1);
    EXPECT_EQ(global.coins.current, before.coins.current + 3);
}

TEST_F(VxPScreenTest, OverlayHidesTheInterfaceUnderItUntilClosed)
{
    button("A", 0, 0);
    RecordingScreen* under = build();
    RecordingScreen* overlay = build();
    under->showOverlay(overlay);
    EXPECT_FALSE(under->uiNode()->isVisible());
    // The overlay becomes a child of the screen itself and not of its interface node, so hiding
    // that node does not hide the overlay too.
    EXPECT_EQ(overlay->getParent(), under);
    EXPECT_EQ(overlay->parentScreenScene(), nullptr);

    overlay->closeOverlay();
    EXPECT_TRUE(under->uiNode()->isVisible());
    // The overlay is detached by closing, but the fixture still holds its own reference, so its
    // children can be examined afterwards.
    EXPECT_EQ(overlay->getParent(), nullptr);
    for (engine::Node* child : overlay->uiNode()->getChildren()) {
        EXPECT_FALSE(child->isVisible());
    }
}

// A sound model whose file is a generated tone.
class ToneModel : public VxModelSound {
public:
    explicit ToneModel(const std::string& name) : VxModelSound(name) {}
    std::string filePath() const override { return testsupport::scratchPath("screen-music.wav"); }
};

class VxPScreenMusicTest : public VxPScreenTest {
protected:
    void SetUp() override
    {
        VxPScreenTest::SetUp();
        // Written before any test plays the tone, because ToneModel just returns the path. A
        // failed write is fatal here, and googletest then skips the test body.
        ASSERT_TRUE(testsupport::writeToneWav(testsupport::scratchPath("screen-music.wav"), 3.0));
    }
    void TearDown() override
    {
        // Playback ends first, then the audio engine, and the base releases screens and models
        // last, so no sound is still playing when its model is cleared.
        VxSound::stopSounds(0, true);
        engine::SimpleAudioEngine::end();
        VxPScreenTest::TearDown();
    }

    std::shared_ptr<VxModelSound> music(const std::shared_ptr<VxModel>& screen, bool loop)
    {
        auto sound = addNewModel<ToneModel>("Tune");
        attributeOf<VxAttributeSound>(screen, "Music")->setValue(sound, true);
        attributeOf<VxAttributeBool>(screen, "Loop Music")->setValue(loop, true);
        return sound;
    }
};

TEST_F(VxPScreenMusicTest, StartScreenPlaysTheMusicOfThePlainScreenOfItsKey)
{
    auto start = addNewModel<VxModelScreenStart>("Start");
    attributeOf<VxAttributeString>(start, "Key")->setValue("VxPScreenStart", true);
    attributeOf<VxAttributeString>(screenModel, "Key")->setValue("VxPScreenStart", true);
    auto tune = music(screenModel, true);

    // Gives the start model a Music attribute with no sound in it, so the piece that plays has to
    // come from the plain screen with the same Key.
    attributeOf<VxAttributeSound>(start, "Music");

    auto* screen = new RecordingScreen(start);
    // Made without build(), which would use screenModel and not the start model. Adding it to the
    // list hands it to TearDown for release.
    screens.push_back(screen);
    screen->playBackgroundMusic();
    ASSERT_NE(VxSound::currentMusic(), nullptr);
    EXPECT_EQ(VxSound::currentMusic()->model(), tune);
}

TEST_F(VxPScreenMusicTest, UnmutingResumesTheSavedPieceElseTheScreensOwn)
{
    auto own = music(screenModel, false);
    button("Music", 0, 0, 0, "kMuteBackgroundMusic");
    RecordingScreen* screen = build();
    screen->playBackgroundMusic();
    ASSERT_NE(VxSound::currentMusic(), nullptr);
    EXPECT_EQ(VxSound::currentMusic()->model(), own);

    // A looping piece of another screen was playing when muted.
    auto other = addNewModel<ToneModel>("Other");
    // Replaces the screen's own piece, which does not loop, with one that does, so both the piece
    // and its loop flag can be told apart later.
    VxSound::playAndRelease(other, 0, true, true);
    engine::MenuItem* mute = screen->findButtonByAction("kMuteBackgroundMusic");
    mute->activate();
    EXPECT_TRUE(VxPSettingsController::getInstance()->muteBackgroundSound);
    EXPECT_TRUE(mute->isSelected());
    EXPECT_FALSE(engine::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    // Unmuting brings back the piece that was playing when the button muted it, including its
    // looping, and not the music of the screen the button is on.
    mute->activate();
    ASSERT_NE(VxSound::currentMusic(), nullptr);
    EXPECT_EQ(VxSound::currentMusic()->model(), other);
    EXPECT_TRUE(VxSound::currentMusic()->isLoop());

    // Nothing saved: the screen's own music.
    VxSound::stopSounds(0, true);
    // Sets the flag without the button: a press would have gone through muting, which saves the
    // current piece. With none saved, unmuting falls back to the screen's music and to its own
    // setting of not looping.
    VxPSettingsController::getInstance()->muteBackgroundSound = true;
    screen->soundController()->unmuteMusic();
    ASSERT_NE(VxSound::currentMusic(), nullptr);
    EXPECT_EQ(VxSound::currentMusic()->model(), own);
    EXPECT_FALSE(VxSound::currentMusic()->isLoop());
}

} // namespace
