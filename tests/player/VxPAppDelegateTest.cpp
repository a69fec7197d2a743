/*
 * Checks how the player's application delegate picks a resolution policy and what it does when the
 * loading of a game ends. The policy rows call a static function and need no set-up. The loading
 * cases build models, save them with writeGame(), run load() and then look the results up in the
 * model store by id. Some cases call checkLoadingFinished() directly, to show that it does nothing
 * before the loader has completed. The last group sets a destination or links a start screen
 * before loading, and expects either a screen to be open or a single error line in the log.
 */
#include "player/VxPAppDelegate.h"
#include "VxDelegateLoading.h"
#include "core/VxModelCast.h"
#include "core/attributes/VxAttributeFloat.h"
#include "engine/math/Size.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/resources/VxModelMesh.h"
#include "models/screens/VxModelScene.h"
#include "models/screens/VxModelScreen.h"
#include "player/VxPAppDelegate.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "scene3d/VxScreenScene3D.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::ResolutionPolicy;
using engine::Size;

namespace {

// One row: the three arguments of resolutionPolicyFor(), then the policy expected for them.
struct PolicyCase {
    int screenAdjustment;
    int orientation;
    Size windowSize;
    ResolutionPolicy policy;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of PolicyCase.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const PolicyCase& c, std::ostream* os)
{
    *os << "adjustment " << c.screenAdjustment << ", orientation " << c.orientation << ", window " << c.windowSize.width
        << " x " << c.windowSize.height;
}

// The function under test is static, so the fixture has no state and only carries the row.
class ResolutionPolicyFor : public testing::TestWithParam<PolicyCase> {};

} // namespace

TEST_P(ResolutionPolicyFor, FollowsTheScreenAdjustment)
{
    const PolicyCase& c = GetParam();
    EXPECT_EQ(VxPAppDelegate::resolutionPolicyFor(c.screenAdjustment, c.orientation, c.windowSize), c.policy)
        << "adjustment " << c.screenAdjustment << ", orientation " << c.orientation << ", window " << c.windowSize.width
        << " x " << c.windowSize.height;
}

// The rows for adjustment 3 mirror each other. With orientation 1, 1136 / 640 = 1.775 lies above
// 1.77 and gives FIXED_HEIGHT; with orientation 0 the same ratio, taken as height over width,
// gives FIXED_WIDTH. For 1280 x 1024 and its upright twin the ratio is 1.25, below the limit, and
// the two answers change places.
INSTANTIATE_TEST_SUITE_P(Rows, ResolutionPolicyFor,
                         testing::Values(
                             // 0 to 2 whatever the window.
                             PolicyCase{0, 1, Size(1136, 640), ResolutionPolicy::NO_BORDER},
                             PolicyCase{0, 0, Size(640, 1136), ResolutionPolicy::NO_BORDER},
                             PolicyCase{1, 1, Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT},
                             PolicyCase{1, 0, Size(640, 1136), ResolutionPolicy::FIXED_HEIGHT},
                             PolicyCase{2, 1, Size(1136, 640), ResolutionPolicy::FIXED_WIDTH},
                             PolicyCase{2, 0, Size(640, 1136), ResolutionPolicy::FIXED_WIDTH},
                             // 3: by the aspect ratio, 1.775 at the design sizes.
                             PolicyCase{3, 1, Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT},
                             PolicyCase{3, 0, Size(640, 1136), ResolutionPolicy::FIXED_WIDTH},
                             PolicyCase{3, 1, Size(1280, 1024), ResolutionPolicy::FIXED_WIDTH},
                             PolicyCase{3, 0, Size(1024, 1280), ResolutionPolicy::FIXED_HEIGHT},
                             // Orientations other than 0 go by width over height.
                             PolicyCase{3, 2, Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT},
                             // The ratio is taken in single precision and compared with 1.77 in
                             // double: 177 / 100 falls just short of it.
                             PolicyCase{3, 1, Size(178, 100), ResolutionPolicy::FIXED_HEIGHT},
                             PolicyCase{3, 1, Size(177, 100), ResolutionPolicy::FIXED_WIDTH},
                             // Values beyond 3 choose as 3 does.
                             PolicyCase{7, 1, Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT},
                             PolicyCase{-1, 0, Size(640, 1136), ResolutionPolicy::FIXED_WIDTH}),
                         [](const testing::TestParamInfo<PolicyCase>& info) {
                             const PolicyCase& c = info.param;
                             // gtest takes only letters, digits and underscores in a case name,
                             // and adjustment -1 puts a minus sign into this text, so it goes
                             // through caseName() first. The sizes are cast to int because
                             // std::to_string would write a floating-point 1136 as 1136.000000.
                             return testsupport::caseName(
                                 info.index, "Adjustment" + std::to_string(c.screenAdjustment) + "Orientation" +
                                                 std::to_string(c.orientation) + "Window" +
                                                 std::to_string(static_cast<int>(c.windowSize.width)) + "x" +
                                                 std::to_string(static_cast<int>(c.windowSize.height)));
                         });

namespace {

using playertest::makeModel;

// TEST_F builds its own class name from the fixture's, so it needs a plain name and cannot take
// the template directly. FirstScreen derives from this class too.
class VxPAppDelegateLoading : public playertest::VxDelegateLoading<testing::Test> {};

// One row of the first-screen test. In the row with destination 2, expected holds the name of the
// scene that must be open, not a log line. The link comes last and has a default, so rows without
// a link can leave it out.
struct OutcomeCase {
    // Also used as the gtest case name, so it must be unique among the rows and made of letters,
    // digits and underscores.
    const char* name;
    bool startScreen;
    // 0: none; 1: an id that names nothing; 2: the level section.
    int destination;
    // An "Error Loading." line or, when empty, none.
    const char* expected;
    // 0: the start screen links nowhere; 1: to a screen; 2: to a random node
    // whose one output leads to a screen.
    int link = 0;
};

// Prints the name in place of the struct's bytes, which contain pointer values that say nothing to
// a reader.
void PrintTo(const OutcomeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The loading fixture already brings in testing::Test, so the row is added through
// WithParamInterface. TestWithParam would add a second testing::Test base.
class FirstScreen : public VxPAppDelegateLoading, public testing::WithParamInterface<OutcomeCase> {};

} // namespace

TEST_F(VxPAppDelegateLoading, AFrameBeforeTheLoaderEndsDoesNothing)
{
    // No loading thread has been started here. All of stderr is captured, so the comparison with
    // an empty text also shows that such a call logs nothing.
    testing::internal::CaptureStderr();
    m_delegate.checkLoadingFinished();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(progressLoaded);
}

TEST_F(VxPAppDelegateLoading, AStoppedLoaderCompletesNothing)
{
    std::vector<std::shared_ptr<VxModel>> models;
    // With 200 models to read, the loader has work left when the stop follows directly after the
    // start.
    for (int i = 0; i < 200; ++i) {
        models.push_back(makeModel("VxModelSprite", "Sprite " + std::to_string(i)));
    }
    VxGameWriter writer;
    for (std::size_t i = 0; i < models.size(); ++i) {
        writer.addModel(models[i], static_cast<std::int32_t>(i));
    }
    VxGameWriter::writeLoose(writer.build(), m_folder.path() + "data");
    store()->clearAllModels();

    testing::internal::CaptureStderr();
    m_delegate.startLoadingThread();
    // The order is the point of the case: the check comes after the stop, and a loader that was
    // stopped must not be taken for one that has finished. Otherwise the delegate would open a
    // first screen on part of a game.
    m_delegate.stopLoadingThread();
    m_delegate.checkLoadingFinished();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("End loading data"), std::string::npos) << log;
    EXPECT_FALSE(progressLoaded);
    // Stopping is not an error, so the exit code stays 0.
    EXPECT_EQ(m_delegate.exitCode(), 0);
}

TEST_F(VxPAppDelegateLoading, EveryButtonStartsItsIntervalWhenLoadingEnds)
{
    // The counter is the interval cut down to a whole number: 3.9 gives 3, not 4.
    struct ButtonCase {
        const char* className;
        float interval;
        std::int32_t counter;
    };
    const std::vector<ButtonCase> cases = {
        {"VxModelObjectButton", 3.9f, 3}, {"VxModelObjectButtonSwitch", 2.0f, 2}, {"VxModelObjectButtonUrl", 0.0f, 0}};
    std::vector<std::shared_ptr<VxModel>> models;
    for (const ButtonCase& c : cases) {
        std::shared_ptr<VxModel> button = makeModel(c.className, c.className);
        // The cast is unchecked, so "Interval" has to be a VxAttributeFloat in each of the three
        // classes.
        static_cast<VxAttributeFloat*>(button->attribute("Interval"))->setValue(c.interval, true);
        models.push_back(button);
    }
    writeGame(models);

    const std::string log = load();
    ASSERT_TRUE(progressLoaded) << log;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The rows also name the switch and the URL class, and this one cast to
        // VxModelObjectButton has to accept those as well.
        std::shared_ptr<VxModelObjectButton> button =
            modelKindCast<VxModelObjectButton>(store()->getModel(models[i]->id()));
        ASSERT_NE(button, nullptr) << cases[i].className;
        EXPECT_EQ(button->intervalCounter(), cases[i].counter) << cases[i].className;
        EXPECT_FALSE(button->used()) << cases[i].className;
    }
}

TEST_F(VxPAppDelegateLoading, EveryHealthStartsWithItsLivesAndOlderMeshesMoveIntoPlace)
{
    // The lives are cut towards zero and do not start below it: 2.7 leaves 2, so nothing is
    // rounded up, and -0.5 leaves 0, where rounding down would give -1.
    const struct {
        float lives;
        std::int32_t left;
    } cases[] = {{2.7f, 2}, {-0.5f, 0}, {1.0f, 1}};
    std::vector<std::shared_ptr<VxModel>> models;
    for (const auto& c : cases) {
        std::shared_ptr<VxModel> health = makeModel("VxModelComponentHealth", "Health");
        static_cast<VxAttributeFloat*>(health->attribute("Lives"))->setValue(c.lives, true);
        models.push_back(health);
    }
    // A 3D mesh component written in the older layout: its mesh a child.
    std::shared_ptr<VxModel> mesh = makeModel("VxModelMesh", "Crate");
    std::shared_ptr<VxModel> display = makeModel("VxModelComponentAnimation3D", "3D Model");
    display->addChild(mesh, true);
    // The mesh and its component come after the health models, so models[i] and cases[i] still
    // belong together in the loop below.
    models.push_back(mesh);
    models.push_back(display);
    writeGame(models);

    const std::string log = load();
    ASSERT_TRUE(progressLoaded) << log;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto health = modelCast<VxModelComponentHealth>(store()->getModel(models[i]->id()));
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(health->livesLeft, cases[i].left) << cases[i].lives;
    }
    auto loaded = modelCast<VxModelComponentAnimation3D>(store()->getModel(display->id()));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->mesh(), nullptr);
    EXPECT_EQ(loaded->mesh()->id(), mesh->id());
    // The mesh must have moved, not been copied: if it were still listed as a child, the component
    // would hold it in two places.
    EXPECT_TRUE(loaded->children().empty());
}

// The menu and the scene with its section are part of each row's game, whether or not the row
// leads to them. Only the start screen, its link and the destination vary, so a difference in
// outcome comes from those three.
TEST_P(FirstScreen, OpensTheDestinationElseTheStartScreensLink)
{
    const OutcomeCase& c = GetParam();
    std::vector<std::shared_ptr<VxModel>> models;
    std::shared_ptr<VxModel> menu = makeModel("VxModelScreen", "Menu");
    if (c.startScreen) {
        std::shared_ptr<VxModel> start = makeModel("VxModelScreenStart", "Start");
        models.push_back(start);
        if (c.link == 1) {
            start->attribute("Load")->connect(menu->attribute("Load"), true);
        } else if (c.link == 2) {
            std::shared_ptr<VxModel> random = makeModel("VxModelRandomNode", "Random");
            start->attribute("Load")->connect(random->attribute("Load"), true);
            // Only "Out 1" is connected, so the draw has one possible result and the row does not
            // depend on chance.
            random->attribute("Out 1")->connect(menu->attribute("Load"), true);
            models.push_back(random);
        }
    }
    models.push_back(menu);
    const std::uint32_t menuId = menu->id();
    std::shared_ptr<VxModel> world = makeModel("VxModelScene", "World");
    std::shared_ptr<VxModel> section = makeModel("VxModelLevelSection", "Section");
    // The destination will name the section, but the scene above it is what has to open, which is
    // why the row expects "World".
    world->addChild(section, true);
    models.push_back(world);
    models.push_back(section);
    const std::uint32_t sectionId = section->id();
    writeGame(models);
    // The destination has to be set before load(), because the first screen is chosen in there.
    if (c.destination == 1) {
        // The row relies on no model having this id, so it is taken far from those of the few
        // models made above.
        VxScreenNavigator::getInstance()->setDestinationSceneId(sectionId + 1000);
    } else if (c.destination == 2) {
        VxScreenNavigator::getInstance()->setDestinationSceneId(sectionId);
    }

    const std::string log = load();
    EXPECT_TRUE(progressLoaded) << log;
    if (c.destination == 2) {
        VxScreenScene3D* scene3D = VxNavigationController::getInstance()->scene3D();
        ASSERT_NE(scene3D, nullptr);
        ASSERT_NE(scene3D->model(), nullptr);
        EXPECT_EQ(scene3D->model()->name(), c.expected);
    } else if (*c.expected != '\0') {
        // The line breaks on both sides make this match a whole line, so a longer message that
        // begins with the same words does not pass.
        EXPECT_NE(log.find(std::string("\n") + c.expected + "\n"), std::string::npos) << log;
    }
    // Only one outcome is reported.
    std::size_t outcomes = 0;
    // Each search starts one character after the last hit, so the loop moves on to the next
    // message and ends when none is left.
    for (std::size_t at = log.find("Error Loading."); at != std::string::npos;
         at = log.find("Error Loading.", at + 1)) {
        ++outcomes;
    }
    // One error is due in the rows that neither name the section nor have a link.
    // UnknownDestination has an unconnected start screen too, so going on to the start screen
    // after the failed lookup would log a second line and fail here.
    EXPECT_EQ(outcomes, c.destination == 2 || c.link != 0 ? 0u : 1u) << log;
    if (c.link != 0) {
        // Both kinds of link must end at the menu: a random node is only a step on the way and is
        // not itself shown.
        VxPScreenUi* shown = VxNavigationController::getInstance()->uiScreen();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->model(), nullptr);
        EXPECT_EQ(shown->model()->id(), menuId);
    }
}

// The rows with an unconnected start screen differ only in the destination: none, an unknown one
// and the section. That shows the destination is looked at first.
INSTANTIATE_TEST_SUITE_P(
    Rows, FirstScreen,
    testing::Values(OutcomeCase{"NoStartScreen", false, 0, "Error Loading. No start screen"},
                    OutcomeCase{"UnconnectedStartScreen", true, 0, "Error Loading. Start screen is not connected"},
                    OutcomeCase{"UnknownDestination", true, 1, "Error Loading. Could not find the destination scene"},
                    // The destination wins over the start screen; its 3D scene is what is opened.
                    OutcomeCase{"Destination", true, 2, "World"},
                    OutcomeCase{"StartScreenLinkedToAScreen", true, 0, "", 1},
                    OutcomeCase{"StartScreenLinkedThroughARandomNode", true, 0, "", 2}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });
