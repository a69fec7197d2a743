// The event node in a running 3D scene opened by the navigation controller,
// and the sound node in a scene's own container.

#include "behaviours/action/VxComponentSound.h"
#include "core/VxKeyTable.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeSize.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/GLView.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/components/VxModelComponentEvent.h"
#include "models/components/VxModelComponentSound.h"
#include "models/resources/VxModelSound.h"
#include "models/screens/VxModelScreen.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "player/sound/VxSound.h"
#include "scene3d/VxScreenScene3D.h"
#include "support/GraphFixture.h"
#include "support/KeyTableSupport.h"
#include "support/TestSounds.h"

#include <cstdio>
#include <functional>

namespace {

// Counts overlapping matches too, because the search goes on one character after each hit: "aa" is
// found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A scene named "World" whose own container holds an event node, opened by
// a fresh navigation controller on a 1136 × 640 window.
class EventNode : public ComponentTest {
protected:
    // Sets up the window, the design size and a world with the event node, but opens nothing: a
    // test links the event and sets its attributes first, then calls open().
    void SetUp() override
    {
        ComponentTest::SetUp();
        // `new` gives the fixture a reference of its own, which TearDown releases after the
        // director has let go of the view.
        view = new engine::GLView();
        view->setFrameSize(1136, 640);
        view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(view);
        auto* size = static_cast<VxAttributeSize*>(VxModelGeneralSettings::shared()->attribute("Design Size"));
        // The general settings are shared by the whole program, so the old size is kept here and
        // put back in TearDown.
        savedDesign = size->value();
        size->value() = engine::Size(1136, 640);
        VxNavigationController::installInstance(nullptr);
        installStandardKeys({"navAttrs"});
        world = addNewModel<VxModelScene>("World");
        event = makeModel<VxModelComponentEvent>("Event");
        world->addChild(event, true);
    }
    void TearDown() override
    {
        // The controller goes first and a frame passes before the design size and the view are
        // taken away.
        VxNavigationController::installInstance(nullptr);
        nextFrame();
        static_cast<VxAttributeSize*>(VxModelGeneralSettings::shared()->attribute("Design Size"))->value() =
            savedDesign;
        engine::Director::getInstance()->setOpenGLView(nullptr);
        view->release();
        ComponentTest::TearDown();
    }
    static void nextFrame() { engine::Director::getInstance()->getScheduler()->update(1.0f / 60.0f); }

    // The owner's navigation link for the event, without connections.
    VxBaseAttribute* navigationLink(VxModel& owner)
    {
        // The record is a map with one entry, from the key id of "navAttrs" to a second map, which
        // leads from the event's id to the name of the link attribute. Unpacking it makes the
        // owner hold an attribute of that name.
        msgpack::object_handle record = packed([&](auto& p) {
            p.pack_map(1);
            p.pack(keyIdForUnpacking("navAttrs"));
            p.pack_map(1);
            p.pack(event->id());
            p.pack(std::string("vx-nav_go"));
        });
        // The handle owns the memory of the unpacked object, so it must live until this call has
        // returned.
        owner.unpackAttributes(VxPackContext::fromObject(record.get()));
        return owner.attribute("vx-nav_go");
    }
    // Links the event, through the owner's navigation links, to the target.
    void linkEvent(VxModel& owner, const std::shared_ptr<VxModel>& target)
    {
        VxBaseAttribute* link = navigationLink(owner);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(link, nullptr);
        VxBaseAttribute* input = nullptr;
        // There is no break, so of several inputs the last one is linked.
        for (VxBaseAttribute* attribute : target->attributes()) {
            if (attribute->connectionType() == kConnectionInput) {
                input = attribute;
            }
        }
        if (input == nullptr) {
            // A model without an input gets one made here, so that any model can serve as the
            // target.
            input = new VxAttribute("vx-in", target.get());
            input->setConnectionType(kConnectionInput, true);
            target->addAttribute(input);
        }
        link->connect(input, true);
    }
    // The opened scene and its event node.
    VxScreenScene3D* open()
    {
        // Objects autoreleased while the scene opens are let go when this pool ends, before the
        // test looks at the scene.
        engine::AutoreleasePool pool;
        VxNavigationController::getInstance()->open(world);
        VxScreenScene3D* scene = VxNavigationController::getInstance()->scene3D();
        // EXPECT and not ASSERT, because an ASSERT can only stand in a function that returns void.
        EXPECT_NE(scene, nullptr);
        node = scene != nullptr ? scene->componentForModel(event) : nullptr;
        EXPECT_NE(node, nullptr);
        return scene;
    }
    void setPause(bool pause)
    {
        dynamic_cast<VxAttributeBool*>(event->attribute("Pause Current World"))->setValue(pause, true);
    }
    void fire(const std::string& input)
    {
        ASSERT_NE(node, nullptr);
        // Sends true straight to the node's input, with no sending attribute; the reaction is due
        // within this call.
        node->receiveBool(nullptr, event->attribute(input), true);
    }

    engine::GLView* view = nullptr;
    engine::Size savedDesign;
    std::shared_ptr<VxModelScene> world;
    std::shared_ptr<VxModelComponentEvent> event;
    VxComponent* node = nullptr;
};

} // namespace

TEST_F(EventNode, GameOverEndsTheSceneOnce)
{
    VxScreenScene3D* scene = open();
    // Two game overs may leave just one line in the log. The false sent to "Menu Jump" goes
    // through the same call and must not add another.
    const std::string log = componentLog([&] {
        fire("Game Over");
        fire("Game Over");
        node->receiveBool(nullptr, event->attribute("Menu Jump"), false);
    });
    EXPECT_EQ(occurrences(log, "GAME OVER from World3d"), 1u) << log;
    EXPECT_TRUE(scene->isGameOver());
}

TEST_F(EventNode, MenuJumpFromASceneOpensAScreenAtOnceAndPausesAsSet)
{
    // Both settings run through the same steps with a screen of their own, and the scene's pause
    // must match the setting each time.
    for (bool pause : {true, false}) {
        SCOPED_TRACE(pause);
        auto screen = addNewModel<VxModelScreen>(pause ? "Paused menu" : "Running menu");
        linkEvent(*world, screen);
        setPause(pause);
        VxScreenScene3D* scene = open();
        {
            engine::AutoreleasePool pool;
            fire("Menu Jump");
        }
        ASSERT_NE(VxNavigationController::getInstance()->uiScreen(), nullptr);
        EXPECT_EQ(VxNavigationController::getInstance()->uiScreen()->model(), screen);
        // The screen opens over the scene: the controller still holds the same scene.
        EXPECT_EQ(VxNavigationController::getInstance()->scene3D(), scene);
        EXPECT_EQ(scene->isPaused(), pause);
        // Drops the controller so that the next round opens the world afresh.
        VxNavigationController::installInstance(nullptr);
        nextFrame();
    }
}

TEST_F(EventNode, MenuJumpToAnotherSceneReplacesItWithoutAPause)
{
    auto other = addNewModel<VxModelScene>("Other");
    linkEvent(*world, other);
    setPause(true);
    VxScreenScene3D* scene = open();
    // The jump makes the controller let go of this scene, so the test keeps a reference in order
    // to ask it about its pause afterwards.
    scene->retain();
    {
        engine::AutoreleasePool pool;
        fire("Menu Jump");
    }
    VxScreenScene3D* opened = VxNavigationController::getInstance()->scene3D();
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, scene);
    EXPECT_EQ(opened->model(), other);
    // The pause was asked for, but it doesn't apply when the jump leads to another scene.
    EXPECT_FALSE(scene->isPaused());
    scene->release();
}

TEST_F(EventNode, MenuJumpWaitsForTheExitOfACurrentScreenAndNeedsALink)
{
    // No link at all, then a link leading nowhere: nothing.
    VxScreenScene3D* scene = open();
    fire("Menu Jump");
    // From here on the link exists but has no connection, which is the second case.
    ASSERT_NE(navigationLink(*world), nullptr);
    fire("Menu Jump");
    EXPECT_EQ(VxNavigationController::getInstance()->uiScreen(), nullptr);
    EXPECT_EQ(VxNavigationController::getInstance()->scene3D(), scene);

    // A screen over the scene: the jump waits for that screen's exit.
    auto hud = addNewModel<VxModelScreen>("HUD");
    // Six closing frames keep the HUD on its way out for a while. No frame runs after the jump is
    // fired, so its exit can't have ended by the checks below.
    dynamic_cast<VxAttributeInt*>(hud->attribute("Close Animation Frames"))->setValue(6, true);
    auto menu = addNewModel<VxModelScreen>("Menu");
    linkEvent(*world, menu);
    setPause(true);
    {
        engine::AutoreleasePool pool;
        VxNavigationController::getInstance()->open(hud);
    }
    VxPScreenUi* shown = VxNavigationController::getInstance()->uiScreen();
    ASSERT_NE(shown, nullptr);
    {
        engine::AutoreleasePool pool;
        fire("Menu Jump");
    }
    // The HUD is still the current screen, and the scene isn't paused although the pause is set:
    // both wait for the exit.
    EXPECT_EQ(VxNavigationController::getInstance()->uiScreen(), shown);
    EXPECT_FALSE(scene->isPaused());
}

namespace {

// A sound model whose file is a generated tone.
class ToneSound : public VxModelSound {
public:
    explicit ToneSound(const std::string& name) : VxModelSound(name) {}
    // Leads the player to the generated file instead of one found through the model's own
    // attributes.
    std::string filePath() const override { return path; }
    std::string path;
};

class SoundNode : public GraphTest {
protected:
    void SetUp() override
    {
        // The tone file must exist before the graph runs, and the sound is linked to the node
        // before a test calls run().
        GraphTest::SetUp();
        tone = makeModel<ToneSound>("Tone");
        tone->path = testsupport::scratchPath("sound-node-tone.wav");
        ASSERT_TRUE(testsupport::writeToneWav(tone->path, 2.0));
        sound = node<VxModelComponentSound>("Sound");
        dynamic_cast<VxAttributeSound*>(sound->attribute("Sound"))->setValue(tone, true);
    }
    void TearDown() override
    {
        // The graph goes first, then the sounds still live in the three groups, then the engines;
        // the file is deleted last, when nothing plays from it any more.
        GraphTest::TearDown();
        for (std::int32_t group : {0, 1, 2}) {
            VxSound::stopSounds(group, true);
        }
        engine::experimental::AudioEngine::end();
        engine::SimpleAudioEngine::end();
        std::remove(tone->path.c_str());
    }
    void enable(bool value) { signal(sound, "Enable", value); }
    // Can be used only after run() and while the container lives, as the component is looked up on
    // each call.
    VxComponentSound* held() const { return dynamic_cast<VxComponentSound*>(component(sound)); }
    // The live sounds of the tone.
    std::vector<VxSound*> tones() const
    {
        std::vector<VxSound*> found;
        // The list is shared by all sounds, so it is narrowed to this tone. The pointers are good
        // only as long as the sounds live, so a test asks again after each change.
        for (VxSound* candidate : VxSound::sounds()) {
            if (candidate->model() == tone) {
                found.push_back(candidate);
            }
        }
        return found;
    }

    std::shared_ptr<ToneSound> tone;
    std::shared_ptr<VxModelComponentSound> sound;
};

} // namespace

TEST_F(SoundNode, LoopedSoundPausesOnTheThirdUpdateAfterFalseAndResumes)
{
    set<VxAttributeBool>(sound, "Looped", true);
    run();
    enable(true);
    ASSERT_NE(held()->sound(), nullptr);
    // The state is 0 until the first update, then 1 while the sound plays and 2 while it is
    // paused.
    EXPECT_EQ(held()->sound()->state(), 0);
    steps(1);
    EXPECT_EQ(held()->sound()->state(), 1);
    const int firstPlay = held()->sound()->audioId();

    // False then true within two updates: the pause is cancelled and the
    // sound plays again from its start.
    enable(false);
    steps(2);
    enable(true);
    steps(1);
    EXPECT_EQ(held()->sound()->state(), 1);
    // A new audio id shows that a second playback began; the same id would mean that the first
    // went on.
    EXPECT_NE(held()->sound()->audioId(), firstPlay);

    // False and three updates: paused; true: resumed, the same playback.
    enable(false);
    steps(2);
    // The two updates of the cancelled pause don't count: the new false again needs three of its
    // own, so after two the state is still 1.
    EXPECT_EQ(held()->sound()->state(), 1);
    steps(1);
    EXPECT_EQ(held()->sound()->state(), 2);
    const int paused = held()->sound()->audioId();
    enable(true);
    steps(1);
    EXPECT_EQ(held()->sound()->state(), 1);
    // After a real pause the same playback goes on, unlike after the cancelled one.
    EXPECT_EQ(held()->sound()->audioId(), paused);

    // The component's end releases its sound.
    owner.reset();
    EXPECT_TRUE(tones().empty());
}

TEST_F(SoundNode, OverlappingOneShotsEachPlayTheirOwnSound)
{
    set<VxAttributeBool>(sound, "Overlapping", true);
    run();
    // Two trues without a false between them each start a sound. It plays at once, with no update
    // needed, unlike the looped one.
    enable(true);
    enable(true);
    EXPECT_EQ(tones().size(), 2u);
    for (VxSound* playing : tones()) {
        EXPECT_EQ(playing->state(), 1);
    }
    enable(false);
    // Four updates are more than the three after which a looped sound pauses, yet both one-shots
    // live on, and the node holds neither of them.
    steps(4);
    EXPECT_EQ(tones().size(), 2u);
    EXPECT_EQ(held()->sound(), nullptr);

    // Looped wins over overlapping: one held sound.
    set<VxAttributeBool>(sound, "Looped", true);
    enable(true);
    enable(true);
    // The two one-shots are still there and the two new trues share one looped sound: 2 + 1 = 3.
    EXPECT_EQ(tones().size(), 3u);
}

TEST_F(SoundNode, WithoutASoundModelNothingPlays)
{
    // Takes away the model that SetUp linked, and does so before run() builds the component.
    dynamic_cast<VxAttributeSound*>(sound->attribute("Sound"))->setValue(nullptr, true);
    run();
    enable(true);
    steps(2);
    EXPECT_EQ(held()->sound(), nullptr);
    EXPECT_TRUE(tones().empty());
}
