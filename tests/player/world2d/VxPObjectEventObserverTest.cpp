/*
 * Checks when an event observer reacts to its event, opens the screen its port leads to and goes
 * inactive. The fixture clears the navigation state around each test and adds two screen models,
 * "Menu" and "Next". A test makes an observer, shows "Menu" and drives the observer's update by
 * hand. The outcome is read from the name of the shown screen, the played count of "Menu",
 * isActive and the captured error stream. A firing leaves "Next" on show, so "Menu" has to be
 * shown again before another observer is tried.
 */
#include "player/world2d/VxPObjectEventObserver.h"

#include "../VxSettingsFixture.h"
#include "../VxWindowFixture.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeUInt.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "models/objects/VxModelObjectEventObserver.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "models/screens/VxModelScreenScene.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxScoreTable.h"
#include "scene3d/VxScreenScene3D.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using engine::Director;

namespace {

// Observers watching over the interface screen "Menu", leading to the
// screen "Next", on a 1280 × 720 window with a navigation controller of
// their own.
class VxPObjectEventObserverTest : public playertest::VxWindowFixture<playertest::VxSettingsFixture> {
protected:
    VxPObjectEventObserverTest() : VxWindowFixture(1280.0f, 720.0f) {}

    void SetUp() override
    {
        // SDL reads this variable when audio starts, so it has to be in place before the base
        // fixture sets anything up; the dummy driver needs no sound device. The last argument, 0,
        // keeps a value that the environment already holds.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        VxWindowFixture::SetUp();
        // The controller and the navigator are shared by the whole process, so both are cleared
        // here and again in TearDown. A screen or destination left over from one test would
        // otherwise be seen by the next.
        VxNavigationController::installInstance(nullptr);
        VxScreenNavigator::getInstance()->reset();
        progressLoaded = true;
        // Both models have to exist before observerModel runs, because a connected port is linked
        // to an attribute of next.
        menu = screenModel("Menu");
        next = screenModel("Next");
    }
    // Lets go of the observers and the controller while the base fixture is still set up. The
    // inner block ends the pool before VxWindowFixture::TearDown, so whatever was autoreleased
    // during the clean-up is let go by then too.
    void TearDown() override
    {
        {
            engine::AutoreleasePool pool;
            observers.clear();
            VxNavigationController::installInstance(nullptr);
        }
        VxScreenNavigator::getInstance()->reset();
        VxWindowFixture::TearDown();
    }

    // The closing animation is set to 0 frames so that a switch away from the screen has no
    // animation to wait for.
    static std::shared_ptr<VxModelScreen> screenModel(const std::string& name)
    {
        auto model = addNewModel<VxModelScreen>(name);
        boundAttribute<VxAttributeString>(*model, "Key")->setValue(name, true);
        boundAttribute<VxAttributeInt>(*model, "Close Animation Frames")->setValue(0, true);
        return model;
    }
    // An observer model of the type, its port connected to "Next" unless
    // told otherwise.
    std::shared_ptr<VxModelObjectEventObserver> observerModel(const std::string& type, bool connected = true)
    {
        auto model = addNewModel<VxModelObjectEventObserver>("Watch");
        boundAttribute<VxAttributeStringList>(*model, "Event Type")->setValue(type, true);
        if (connected) {
            // The link goes to the "Load" attribute, not to the screen model itself, and makes
            // "Next" the destination. An unconnected observer has nowhere to lead, which the
            // waiting test relies on.
            model->port()->connect(next->attribute("Load"), true);
        }
        return model;
    }
    // A new observer, kept alive by the test.
    VxPObjectEventObserver* observer(const std::shared_ptr<VxModelObjectEventObserver>& model)
    {
        // The retain gives the test a reference of its own, which the deleter in observers gives
        // back. The returned pointer therefore stays good until TearDown, even when an autorelease
        // pool ends earlier. The observer is not added to a screen here.
        VxPObjectEventObserver* made = VxPObjectEventObserver::create(model);
        made->retain();
        observers.emplace_back(made, [](VxPObjectEventObserver* o) { o->release(); });
        return made;
    }
    VxPObjectEventObserver* observer(const std::string& type) { return observer(observerModel(type)); }
    // Shows "Menu" (again).
    static void showMenu() { VxNavigationController::getInstance()->open(menuModel()); }
    // Searches by name because showMenu is static and cannot reach the menu member. The result is
    // null when no screen has the name; SetUp adds one.
    static std::shared_ptr<VxModelScreen> menuModel()
    {
        for (const auto& screen : VxModelController::getInstance()->getModelsOfClass<VxModelScreen>()) {
            if (screen->name() == "Menu") {
                return screen;
            }
        }
        return nullptr;
    }
    // No interface screen and a screen without a model both give an empty name, so a comparison
    // with "Menu" or "Next" fails instead of following a null pointer.
    static std::string shownName()
    {
        VxPScreenUi* shown = VxNavigationController::getInstance()->uiScreen();
        return shown != nullptr && shown->model() ? shown->model()->name() : std::string();
    }
    // Showing the screen does not raise this count by itself: the waiting test still reads 0 after
    // showMenu. Observers of the types "kSecondPlay" and "kRequestReview" raise it.
    static std::int32_t menuCount() { return VxPSettingsController::getInstance()->screenPlayedCount("Menu"); }
    // Advances the scheduler by 16 ms, so that work scheduled during a screen switch can run
    // before the test goes on.
    static void nextFrame() { Director::getInstance()->getScheduler()->update(0.016f); }

    std::shared_ptr<VxModelScreen> menu;
    std::shared_ptr<VxModelScreen> next;
    // Each entry owns one reference. The deleter releases instead of deleting, because the
    // observers are reference counted.
    std::vector<std::unique_ptr<VxPObjectEventObserver, void (*)(VxPObjectEventObserver*)>> observers;
};

} // namespace

// The observer comes from opening the screen here, not from the helper, so its model has to be a
// child of the menu model before showMenu. registeredObjects maps that model to the node built for
// it.
TEST_F(VxPObjectEventObserverTest, TheScreenBuilderMakesAnObserverNodeForEachObserverModel)
{
    engine::AutoreleasePool pool;
    auto model = observerModel("kTimeout");
    model->setZDepth(7);
    // "Time" is in milliseconds and timeLeft in seconds, so 2500 gives 2.5.
    boundAttribute<VxAttributeUInt>(*model, "Time")->setValue(2500, true);
    menu->addChild(model, true);
    showMenu();
    VxPScreenUi* screen = VxNavigationController::getInstance()->uiScreen();
    ASSERT_NE(screen, nullptr);
    const auto found = screen->registeredObjects().find(model);
    ASSERT_NE(found, screen->registeredObjects().end());
    auto* node = dynamic_cast<VxPObjectEventObserver*>(found->second);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), screen->uiNode());
    EXPECT_EQ(node->getLocalZOrder(), 7);
    EXPECT_FLOAT_EQ(node->timeLeft(), 2.5f);
    EXPECT_TRUE(node->isActive());
    nextFrame();
}

// The event goes by the count it finds before adding its own. Showing 1 finds 0, stays on "Menu"
// and leaves 1; showing 2 finds 1, opens "Next" and leaves 2; showing 3 finds 2 and leaves 3.
TEST_F(VxPObjectEventObserverTest, SecondPlayFiresFromTheGivenShowingOnAndEveryObserverCounts)
{
    engine::AutoreleasePool pool;
    showMenu();
    // The first showing (count 0) does not fire, but counts.
    VxPObjectEventObserver* first = observer("kSecondPlay");
    first->update(0.0f);
    EXPECT_FALSE(first->isActive());
    EXPECT_EQ(shownName(), "Menu");
    EXPECT_EQ(menuCount(), 1);
    // The first update made the observer inactive, so another one on the same showing must not
    // count again.
    first->update(0.0f);
    EXPECT_EQ(menuCount(), 1);

    // Every later showing fires and counts.
    for (int showing = 2; showing <= 3; ++showing) {
        showMenu();
        // Each showing needs a new observer, since one that has had its turn is spent.
        observer("kSecondPlay")->update(0.0f);
        EXPECT_EQ(shownName(), "Next") << showing;
        EXPECT_EQ(menuCount(), showing);
        nextFrame();
    }

    // Two observers on one showing count twice.
    showMenu();
    auto model = observerModel("kSecondPlay");
    // With a limit of 100 neither observer fires, so both work on the same showing and the count
    // goes from 3 to 4 and then to 5.
    boundAttribute<VxAttributeFloat>(*model, "Plays Before Redirect")->setValue(100.0f, true);
    observer(model)->update(0.0f);
    observer(model)->update(0.0f);
    EXPECT_EQ(menuCount(), 5);
    EXPECT_EQ(shownName(), "Menu");
    nextFrame();
}

// The number of a showing is its count plus one, and it has to be a multiple of the plays: with 3,
// the counts 2, 5 and 8 are showings 3, 6 and 9. With 1 each showing is due. The fractions, zero
// and the negative number give no due showing.
TEST_F(VxPObjectEventObserverTest, AReviewIsDueAtEveryNthShowingOfAWholeNumber)
{
    struct Case {
        float plays;
        std::vector<std::int32_t> due;
    };
    for (const Case& c : {Case{3.0f, {2, 5, 8}}, Case{2.5f, {}}, Case{1.0f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                          Case{0.0f, {}}, Case{0.5f, {}}, Case{-3.0f, {}}}) {
        std::vector<std::int32_t> due;
        for (std::int32_t count = 0; count < 10; ++count) {
            if (VxPObjectEventObserver::reviewDue(count, c.plays)) {
                due.push_back(count);
            }
        }
        EXPECT_EQ(due, c.due) << c.plays;
    }

    // The observer never fires, only counts, whatever the number.
    engine::AutoreleasePool pool;
    showMenu();
    // At count 0 a review is due with 1 play, and with 0 plays it is not due at all. Both
    // observers still end alike: inactive, with "Menu" on show and the count raised by one, which
    // makes 2.
    for (const float plays : {1.0f, 0.0f}) {
        auto model = observerModel("kRequestReview");
        boundAttribute<VxAttributeFloat>(*model, "Plays Before Redirect")->setValue(plays, true);
        VxPObjectEventObserver* made = observer(model);
        made->update(0.0f);
        EXPECT_FALSE(made->isActive());
        EXPECT_EQ(shownName(), "Menu");
    }
    EXPECT_EQ(menuCount(), 2);
}

// The delay runs only while there is both an interface screen and a destination. Until then an
// update of 5 seconds leaves a delay of 1 second untouched, and a "kSecondPlay" observer does not
// count the showing.
TEST_F(VxPObjectEventObserverTest, WithoutADestinationOrAnInterfaceScreenItWaitsAndTheDelayStands)
{
    engine::AutoreleasePool pool;
    auto model = observerModel("kTimeout");
    VxPObjectEventObserver* timed = observer(model);
    // "Time" was not set, so this is the default delay of one second.
    EXPECT_FLOAT_EQ(timed->timeLeft(), 1.0f);
    // No interface screen yet.
    timed->update(5.0f);
    EXPECT_TRUE(timed->isActive());
    EXPECT_FLOAT_EQ(timed->timeLeft(), 1.0f);

    showMenu();
    VxPObjectEventObserver* unlinked = observer(observerModel("kTimeout", false));
    unlinked->update(5.0f);
    EXPECT_TRUE(unlinked->isActive());
    EXPECT_FLOAT_EQ(unlinked->timeLeft(), 1.0f);
    observer(observerModel("kSecondPlay", false))->update(0.0f);
    EXPECT_EQ(menuCount(), 0);

    // Now both conditions hold and the time runs: 1.0 less 0.5 leaves 0.5, and the next half
    // second brings it to 0 and opens "Next". These values are exact in binary, so rounding cannot
    // delay the firing.
    timed->update(0.5f);
    EXPECT_FLOAT_EQ(timed->timeLeft(), 0.5f);
    EXPECT_EQ(shownName(), "Menu");
    timed->update(0.5f);
    EXPECT_FALSE(timed->isActive());
    EXPECT_EQ(shownName(), "Next");
    nextFrame();

    // "Time" 0 fires at the first update that can.
    showMenu();
    auto instant = observerModel("kTimeout");
    boundAttribute<VxAttributeUInt>(*instant, "Time")->setValue(0, true);
    observer(instant)->update(0.0f);
    EXPECT_EQ(shownName(), "Next");
    nextFrame();
}

// A score event fires when the score is at least the limit: 5 coins meet 5 but not 6, and a
// distance of 99 meets 99 but not 99.5. Below the limit the observer stays active and goes on
// watching, unlike "kSecondPlay", which gives up after one look.
TEST_F(VxPObjectEventObserverTest, ScoreEventsFireOnceTheirLimitIsReachedAndNeverAgain)
{
    engine::AutoreleasePool pool;
    showMenu();
    struct Case {
        const char* type;
        float limit;
        bool firesAtOnce;
        const char* line;
    };
    scoresFor("").coins.current = 5;
    scoresFor("").points.best = 40;
    scoresFor("").distance.total = 99.0f;
    // A limit of 0 is met by any score that is not negative, so "kScoreUnknown" staying quiet at 0
    // shows that the type holds it back and not the number. A null line means that no message is
    // checked.
    for (const Case& c : {Case{"kScoreSessionCoins", 5.0f, true, "an event observer got session coins limit"},
                          Case{"kScoreSessionCoins", 6.0f, false, nullptr},
                          Case{"kScoreBestPoints", 0.0f, true, "an event observer got best points limit"},
                          Case{"kScoreTotalDistance", 99.0f, true, "an event observer got total distance limit"},
                          Case{"kScoreTotalDistance", 99.5f, false, nullptr},
                          Case{"kScoreUnknown", 0.0f, false, nullptr}, Case{"", 0.0f, false, nullptr}}) {
        auto model = observerModel(c.type);
        boundAttribute<VxAttributeFloat>(*model, "Limit Number")->setValue(c.limit, true);
        VxPObjectEventObserver* made = observer(model);
        // Only the update is captured, so messages from making the observer or showing "Menu"
        // cannot satisfy the search.
        testing::internal::CaptureStderr();
        made->update(0.0f);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shownName(), c.firesAtOnce ? "Next" : "Menu") << c.type << " " << c.limit;
        EXPECT_EQ(made->isActive(), !c.firesAtOnce) << c.type;
        if (c.line != nullptr) {
            EXPECT_NE(log.find(std::string("[VxPObjectEventObserver] ") + c.line), std::string::npos) << log;
        }
        nextFrame();
        // Serves the repeated update below as well as the next case, which both have to start from
        // "Menu".
        showMenu();
        // Once spent, never again.
        made->update(0.0f);
        EXPECT_EQ(shownName(), "Menu");
    }

    // A waiting score event fires when the score gets there.
    auto model = observerModel("kScoreSessionCoins");
    boundAttribute<VxAttributeFloat>(*model, "Limit Number")->setValue(6.0f, true);
    VxPObjectEventObserver* waiting = observer(model);
    waiting->update(0.0f);
    EXPECT_EQ(shownName(), "Menu");
    // The same observer is updated again after the score has changed, so the score has to be read
    // at each update and not kept from creation.
    scoresFor("").coins.current = 6;
    waiting->update(0.0f);
    EXPECT_EQ(shownName(), "Next");
    nextFrame();
}

// One observer goes through three stages: no 3D scene, a scene still in play and a scene that is
// over. The first two leave it active, and only the third makes it fire.
TEST_F(VxPObjectEventObserverTest, GameOverOfThe3DSceneFiresWithThePauseOptionAndCoinsStayGameWide)
{
    engine::AutoreleasePool pool;
    VxNavigationController* controller = VxNavigationController::getInstance();
    VxPObjectEventObserver* gameOver = observer("kGameOver");
    showMenu();
    gameOver->update(0.0f);
    EXPECT_TRUE(gameOver->isActive());

    controller->open(addNewModel<VxModelScene>("World"));
    // Opening "Menu" after the world keeps both: scene3D gives the world and uiScreen the menu.
    // The observer needs the interface screen as well as the scene.
    showMenu();
    VxScreenScene3D* scene = controller->scene3D();
    ASSERT_NE(scene, nullptr);
    gameOver->update(0.0f);
    EXPECT_TRUE(gameOver->isActive());
    scene->gameOver(true);
    testing::internal::CaptureStderr();
    gameOver->update(0.0f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[VxPObjectEventObserver] Got Game OVER in observer"),
              std::string::npos);
    EXPECT_EQ(shownName(), "Next");
    // "Pause Current World" set: the scene is paused under the new screen.
    EXPECT_TRUE(scene->isPaused());
    nextFrame();

    // The scene is still over, so a new observer fires at its first update. With "Pause Current
    // World" false the scene has to be running afterwards, although the firing before had paused
    // it.
    showMenu();
    auto resuming = observerModel("kGameOver");
    boundAttribute<VxAttributeBool>(*resuming, "Pause Current World")->setValue(false, true);
    observer(resuming)->update(0.0f);
    EXPECT_EQ(shownName(), "Next");
    EXPECT_FALSE(scene->isPaused());
    nextFrame();

    // The coin events read the game-wide record while a 3D scene runs.
    showMenu();
    scoresFor("").coins.current = 12;
    auto coins = observerModel("kScoreSessionCoins");
    boundAttribute<VxAttributeFloat>(*coins, "Limit Number")->setValue(12.0f, true);
    observer(coins)->update(0.0f);
    EXPECT_EQ(shownName(), "Next");
    nextFrame();
}

// The store holds First, Elsewhere, Last and Orphan in this order. Last ends "Field", and
// Elsewhere is the only section of "Other", so it counts as last there although Last follows it in
// the store. First has a later sibling, Orphan has no parent, 0 names no section and the menu's id
// belongs to a screen, so these do not fire.
TEST_F(VxPObjectEventObserverTest, LastSceneFiresOnlyForTheLastSectionOfItsParentInStoreOrder)
{
    engine::AutoreleasePool pool;
    auto world = addNewModel<VxModelScreenScene>("Field");
    auto other = addNewModel<VxModelScreenScene>("Other");
    auto first = addNewModel<VxModelLevelSection>("First");
    auto elsewhere = addNewModel<VxModelLevelSection>("Elsewhere");
    auto last = addNewModel<VxModelLevelSection>("Last");
    world->addChild(first, false);
    other->addChild(elsewhere, false);
    world->addChild(last, false);
    auto orphan = addNewModel<VxModelLevelSection>("Orphan");
    struct Case {
        std::uint32_t destination;
        bool fires;
    };
    for (const Case& c : {Case{first->id(), false}, Case{last->id(), true}, Case{elsewhere->id(), true}, Case{0, false},
                          Case{orphan->id(), false}, Case{menu->id(), false}}) {
        showMenu();
        // The observer judges the destination held by the navigator, not the shown screen, so it
        // has to be set before the update.
        VxScreenNavigator::getInstance()->setDestinationSceneId(c.destination);
        VxPObjectEventObserver* made = observer("kLastScene");
        testing::internal::CaptureStderr();
        made->update(0.0f);
        const std::string log = testing::internal::GetCapturedStderr();
        // The event is judged once: a miss makes the observer inactive just as a firing does.
        EXPECT_FALSE(made->isActive());
        EXPECT_EQ(shownName(), c.fires ? "Next" : "Menu") << c.destination;
        EXPECT_EQ(log.find("Got \"Last Scene\" event in observer") != std::string::npos, c.fires);
        nextFrame();
    }
}
