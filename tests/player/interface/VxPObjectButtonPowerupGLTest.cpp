/*
 * Checks how a power-up button mirrors the inventory, the refill timer and the score in its
 * labels, enabled state and visibility. A test sets attributes on the model, builds the button,
 * then changes the inventory, the clock or the scores and calls update() to let the button catch
 * up. Refills are worked out by the settings controller, so after moving the clock updateRefills()
 * has to come before the button's update. The zero time steps work because the button reads shared
 * state instead of adding up time.
 */
#include "player/interface/VxPObjectButtonPowerup.h"

#include "player/VxStoreFixture.h"

#include "core/attributes/VxAttributeStringList.h"
#include "engine/label/LabelBMFont.h"
#include "engine/platform/FileUtils.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/resources/VxModelFont.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxScoreTable.h"
#include "support/Scene2DGLTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using playertest::StoreWorldScreen;

// Power-up buttons over a font the test writes under <folder>/data/fonts,
// a settings controller on a clock the test sets, and an interface or world
// screen as the running screen.
class VxPObjectButtonPowerupGLTest : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        Scene2DGLTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // tested here before going on.
        if (HasFatalFailure()) {
            return;
        }
        // Models, tables and settings are shared across the process and may hold what an earlier
        // test left.
        VxModelController::getInstance()->clearAllModels();
        playertest::VxSettingsFixture::clearTables();
        // The clock goes in before the controller is made anew, so the new instance runs on test
        // time from the start.
        VxPSettingsController::setWallClock([this] { return clock; });
        VxPSettingsController::destroyInstance();
        VxPSettingsController::getInstance();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        // The test folder becomes the sole search path, so the font is looked up there; TearDown
        // puts the saved paths back.
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
        std::filesystem::create_directories(folder.path() + "data/fonts");
        writeBitmapFont(addNewModel<VxModelFont>("Digits")->filePath());
        shield = addNewModel<VxModelAssetPowerup>("Shield");
        model = addNewModel<VxModelObjectButtonPowerup>("Use Shield");
        // The selection refers to the power-up by its model id, written as text.
        set<VxAttributeStringList>("Powerup Selection", std::to_string(shield->id()));
    }
    void TearDown() override
    {
        // Gives back the references taken by build() and showScreen() while the services the nodes
        // use still exist.
        for (engine::Ref* held : holds) {
            held->release();
        }
        scene->removeAllChildren();
        VxScreenNavigator::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        VxPSettingsController::destroyInstance();
        // The clock function captures this fixture, so it must not stay installed after the
        // fixture is gone.
        VxPSettingsController::setWallClock({});
        playertest::VxSettingsFixture::clearTables();
        VxModelController::getInstance()->clearAllModels();
        Scene2DGLTest::TearDown();
    }

    // Writes to the shared model, so a change made after one build() also applies to the next
    // button built.
    template <typename A, typename V>
    void set(const char* name, V value)
    {
        boundAttribute<A>(*model, name)->setValue(value, true);
    }

    VxPObjectButtonPowerup* build()
    {
        // Goes through the general button factory, so the cast also proves that this kind of model
        // yields a power-up button. ASSERT_NE cannot be used in a function that returns a value;
        // on failure the caller gets null.
        auto* button = dynamic_cast<VxPObjectButtonPowerup*>(VxPObjectButton::createFromModel(model, nullptr));
        EXPECT_NE(button, nullptr);
        if (button != nullptr) {
            button->retain();
            holds.push_back(button);
        }
        return button;
    }

    // Puts the screen under the running scene as its screen layer.
    template <typename S>
    S* showScreen()
    {
        auto* screen = new S(addNewModel<VxModelScreen>("Screen"));
        // The reference that came with new is handed to the list, hence no retain here; the scene
        // takes its own in addChild.
        holds.push_back(screen);
        // Screens sit under tag 0, so the previous one goes first and the scene keeps a single
        // screen layer.
        scene->removeChildByTag(0);
        scene->addChild(screen, 0, 0);
        return screen;
    }

    VxPSettingsController* settings() { return VxPSettingsController::getInstance(); }

    // Counted in seconds, while Refill Timeout is in minutes: a timeout of 1 is 60 on this clock.
    std::int64_t clock = 2000000;
    std::vector<std::string> savedSearchPaths;
    // Holds one reference for each entry, released in TearDown.
    std::vector<engine::Ref*> holds;
    std::shared_ptr<VxModelAssetPowerup> shield;
    std::shared_ptr<VxModelObjectButtonPowerup> model;
};

TEST_F(VxPObjectButtonPowerupGLTest, EmptyInventoryDisablesTheButtonUntilARefillUnlessControlsAreOff)
{
    set<VxAttributeFloat>("Refill Timeout", 1.0f);
    set<VxAttributeFloat>("Max Refill", 2.0f);
    settings()->setInventoryCount(shield, 0);
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    // After a reset the navigator still provides a running scene with an interface screen. The
    // button is never handed that screen, yet it follows the screen's controls switch below.
    navigator->reset();
    ASSERT_NE(navigator->runningScene(), nullptr);
    auto* menu = dynamic_cast<VxPScreenUi*>(navigator->currentScreenLayer());
    ASSERT_NE(menu, nullptr);
    VxPObjectButtonPowerup* button = build();
    ASSERT_NE(button->countLabel(), nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->countLabel()->getString(), "0");
    // The count label sits under the button's centre by the vertical spacing,
    // the timer 30 above it.
    EXPECT_EQ(button->countLabel()->getPosition(), engine::Vec2(50.0f, -50.0f));
    EXPECT_EQ(button->timerLabel()->getPosition(), engine::Vec2(50.0f, -20.0f));

    // One full timeout of 1 minute passes, so one unit is refilled and the count goes from 0 to 1,
    // below the maximum of 2.
    clock += 60;
    settings()->updateRefills();
    button->update(0.0f);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->countLabel()->getString(), "1");

    // Controls switched off: a refill does not enable the button.
    settings()->setInventoryCount(shield, 0);
    button->update(0.0f);
    EXPECT_FALSE(button->isEnabled());
    menu->setControlsEnabled(false);
    settings()->setInventoryCount(shield, 1);
    button->update(0.0f);
    EXPECT_FALSE(button->isEnabled());
    // The inventory was already 1 while the controls were off, so switching them on is enough for
    // the next update to enable the button.
    menu->setControlsEnabled(true);
    button->update(0.0f);
    EXPECT_TRUE(button->isEnabled());
    navigator->reset();

    // Unlimited use: no count label and never disabled.
    set<VxAttributeBool>("Unlimited Use", true);
    settings()->setInventoryCount(shield, 0);
    // A second button is needed because the attribute decides whether the count label is created
    // at all.
    VxPObjectButtonPowerup* unlimited = build();
    EXPECT_EQ(unlimited->countLabel(), nullptr);
    EXPECT_TRUE(unlimited->isEnabled());
}

TEST_F(VxPObjectButtonPowerupGLTest, OpeningTheScreenStartsARefillWhoseTimerHidesAtTheMaximum)
{
    set<VxAttributeFloat>("Refill Timeout", 5.0f);
    set<VxAttributeFloat>("Max Refill", 3.0f);
    settings()->setInventoryCount(shield, 1);
    VxPObjectButtonPowerup* button = build();
    ASSERT_NE(button->timerLabel(), nullptr);
    // The timer already runs at the full 5 minutes although updateRefills() has not been called:
    // building the button started the refill.
    EXPECT_EQ(button->timerLabel()->getString(), "00:05:00");
    EXPECT_TRUE(button->timerLabel()->isVisible());
    clock += 1;
    button->update(0.0f);
    EXPECT_EQ(button->timerLabel()->getString(), "00:04:59");

    // With the 1 second above this makes 300, exactly one timeout: the count goes from 1 to 2 and
    // the timer starts again from the top.
    clock += 299;
    settings()->updateRefills();
    button->update(0.0f);
    EXPECT_EQ(button->countLabel()->getString(), "2");
    EXPECT_EQ(button->timerLabel()->getString(), "00:05:00");
    // The next 300 seconds bring the count to the maximum of 3, so there is nothing left to wait
    // for and the timer hides.
    clock += 300;
    settings()->updateRefills();
    button->update(0.0f);
    EXPECT_EQ(button->countLabel()->getString(), "3");
    EXPECT_FALSE(button->timerLabel()->isVisible());
}

TEST_F(VxPObjectButtonPowerupGLTest, TimerShowsHoursMinutesAndSeconds)
{
    // 124 minutes are 7440 seconds.
    set<VxAttributeFloat>("Refill Timeout", 124.0f);
    settings()->setInventoryCount(shield, 0);
    VxPObjectButtonPowerup* button = build();
    // 7440 - 56 leaves 7384 seconds, which is 2 * 3600 + 3 * 60 + 4.
    clock += 56;
    button->update(0.0f);
    EXPECT_EQ(button->timerLabel()->getString(), "02:03:04");
    // Brings the time passed to 7381 in total, leaving 59 seconds, so hours and minutes must both
    // show as zeros.
    clock += 7381 - 56;
    button->update(0.0f);
    EXPECT_EQ(button->timerLabel()->getString(), "00:00:59");
}

TEST_F(VxPObjectButtonPowerupGLTest, VisibilityThresholdIsAShareOfTheBestDistanceInAWorld)
{
    // Half of the best distance of 200 puts the limit at 100. The limit itself counts as reached:
    // 99 hides the button and 100 shows it.
    set<VxAttributeFloat>("Visibility Threshold", 50.0f);
    settings()->setInventoryCount(shield, 1);
    // A reference, so the later writes change the very entry the button reads.
    VxScoreEntry& scores = currentScores();
    scores.distance.best = 200.0f;
    scores.distance.current = 10.0f;
    VxPObjectButtonPowerup* button = build();
    // Outside a world the threshold does not apply.
    EXPECT_TRUE(button->requestedVisible());

    // The world screen arrives after the button was built, so the button has to look at the
    // running screen again on update.
    showScreen<StoreWorldScreen>();
    scores.distance.current = 99.0f;
    button->update(0.0f);
    EXPECT_FALSE(button->requestedVisible());
    scores.distance.current = 100.0f;
    button->update(0.0f);
    EXPECT_TRUE(button->requestedVisible());
}

} // namespace
