// The input nodes in a scene's own container, fed with SDL events through
// the director's event dispatcher as the window delivers them.

#include "components/VxComponentFactory.h"
#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SDLInput.h"
#include "engine/scene/Node.h"
#include "models/buttons/VxModelObjectButtonControl.h"
#include "models/components/VxModelComponentAnimationCurve.h"
#include "models/components/VxModelComponentConverter.h"
#include "models/components/VxModelComponentDelay.h"
#include "models/components/VxModelComponentJoystick.h"
#include "models/components/VxModelComponentKeyButton.h"
#include "models/components/VxModelComponentKeyMove.h"
#include "models/components/VxModelComponentMath.h"
#include "models/components/VxModelComponentMouseButton.h"
#include "models/components/VxModelComponentMouseMove.h"
#include "models/components/VxModelComponentMouseScroll.h"
#include "models/components/VxModelComponentState.h"
#include "models/components/VxModelComponentTimer.h"
#include "models/components/VxModelComponentTouch.h"
#include "models/components/VxModelComponentUIButton.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxObjectModelHolder.h"
#include "support/GraphFixture.h"
#include "support/SyntheticInput.h"

#include <gmock/gmock.h>

#include <functional>

using testing::ElementsAre;
using testsupport::keyEvent;
using testsupport::mouseButtonEvent;
using testsupport::mouseMotionEvent;
using testsupport::mouseWheelEvent;
using Lines = std::vector<std::string>;

namespace {

// A 1136 × 640 window whose design area is the window itself: window and
// view positions are the same.
class InputNodes : public GraphTest {
public:
    using GraphTest::signal;

    // Feeds the event straight to the input layer instead of SDL's queue. The listeners have run
    // when this returns, so a test can read the signals at once.
    void send(const SDL_Event& event) { input.handleEvent(event, *view, *dispatcher()); }
    // Press and release come at the same place with no motion between them.
    void tap(int x, int y)
    {
        send(mouseButtonEvent(SDL_BUTTON_LEFT, true, x, y));
        send(mouseButtonEvent(SDL_BUTTON_LEFT, false, x, y));
    }
    void key(SDL_Keycode code, bool down) { send(keyEvent(code, down)); }
    using GraphTest::listen;
    using GraphTest::node;
    // A node of class T whose outputs lead to recorders of their names.
    template <typename T>
    std::shared_ptr<VxModel> emitting(const std::vector<std::string>& outputs)
    {
        // Each recorder gets the name of its output, so a recorded line starts with the output
        // that sent it. Call this before run(), as the links are made in the models.
        std::shared_ptr<T> model = node<T>("Node");
        for (const std::string& output : outputs) {
            listen(model, output, output);
        }
        return model;
    }
    // A node whose user object holds a button control of that name.
    engine::Node* buttonNode(const std::string& name)
    {
        // The callers never release this node; the fixture's autorelease pool is there for objects
        // made this way.
        auto* node = engine::Node::create();
        node->setUserObject(
            new VxObjectModelHolder(std::shared_ptr<VxModelObject>(makeModel<VxModelObjectButtonControl>(name))));
        return node;
    }

protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        view = new engine::GLView();
        view->setFrameSize(1136, 640);
        // Frame and design size are equal, so the scale is 1 on both axes and the numbers in the
        // events can be compared directly with those in the signals.
        view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(view);
        // A controller left from an earlier test goes before the listeners are counted, so that
        // none of its own enter the baseline.
        VxPInputController::destroyInstance();
        listenersBefore = dispatcher()->listenerCount();
    }
    void TearDown() override
    {
        // The order matters: the components go first, then the controller they may be bound to,
        // and only then are the listeners counted. Counting earlier would include listeners that
        // are still in rightful use.
        owner.reset();
        VxPInputController::destroyInstance();
        EXPECT_EQ(dispatcher()->listenerCount(), listenersBefore) << "a listener outlived its component";
        // The director lets go of the view before the fixture gives up its own reference.
        engine::Director::getInstance()->setOpenGLView(nullptr);
        view->release();
        GraphTest::TearDown();
    }
    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

    engine::AutoreleasePool pool;
    engine::GLView* view = nullptr;
    engine::SDLInput input;
    // The number of listeners before the test adds any. TearDown expects exactly this number
    // again.
    std::size_t listenersBefore = 0;
};

} // namespace

// The node follows the touch even while disabled, but sends only while enabled. Every "Pressed"
// true is followed by a "Pressed" false, even when the node is switched off in between.
TEST_F(InputNodes, TouchSendsOnlyWhileEnabled)
{
    struct Case {
        const char* name;
        // The act gets the fixture as a parameter because the lambdas in the table capture
        // nothing. It calls the helpers from outside the class, which is why they are public.
        std::function<void(InputNodes&, const std::shared_ptr<VxModel>&)> act;
        Lines expected;
    };
    const Case cases[] = {
        // "Enabled" unlinked and never signalled: touches send nothing.
        {"never enabled", [](InputNodes& t, const std::shared_ptr<VxModel>&) { t.tap(10, 10); }, {}},
        {"tap",
         [](InputNodes& t, const std::shared_ptr<VxModel>& touch) {
             // On release "Released" goes out before "Pressed" falls back to false. The UI button
             // and the key button send these two the other way round.
             t.signal(touch, "Enabled", true);
             t.tap(10, 10);
         },
         {"Pressed receiveBool 1 In", "Released receiveBool 1 In", "Pressed receiveBool 0 In"}},
        {"switched off while down",
         [](InputNodes& t, const std::shared_ptr<VxModel>& touch) {
             t.signal(touch, "Enabled", true);
             t.send(mouseButtonEvent(SDL_BUTTON_LEFT, true, 10, 10));
             // Switching off ends the press with "Pressed" false but sends no "Released". The
             // second false and the later release find nothing left to end and send nothing.
             t.signal(touch, "Enabled", false);
             t.signal(touch, "Enabled", false);
             t.send(mouseButtonEvent(SDL_BUTTON_LEFT, false, 10, 10));
         },
         {"Pressed receiveBool 1 In", "Pressed receiveBool 0 In"}},
        {"switched on while down",
         [](InputNodes& t, const std::shared_ptr<VxModel>& touch) {
             t.send(mouseButtonEvent(SDL_BUTTON_LEFT, true, 10, 10));
             // The press came while the node was off, so "Pressed" is sent only now, on enabling.
             // The release then sends its usual pair.
             t.signal(touch, "Enabled", true);
             t.send(mouseButtonEvent(SDL_BUTTON_LEFT, false, 10, 10));
         },
         {"Pressed receiveBool 1 In", "Released receiveBool 1 In", "Pressed receiveBool 0 In"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a scene of its own, and the reset at the end drops its components, so
        // that they don't hear the events of the next case.
        scene = makeModel<VxModelScene>("Level");
        auto touch = node<VxModelComponentTouch>("Touch");
        listen(touch, "Pressed", "Pressed");
        listen(touch, "Released", "Released");
        run();
        c.act(*this, touch);
        EXPECT_EQ(signals(), c.expected);
        owner.reset();
    }
}

TEST_F(InputNodes, JoystickFollowsTheDragInViewCoordinates)
{
    struct Case {
        const char* style;
        Lines expected;
    };
    // The relative style sends the offset from the press, 130 − 100 = 30 and 90 − 100 = −10, and
    // returns to 0, 0 on release. The absolute style sends the position itself and nothing on
    // release.
    const Case cases[] = {
        {"kControlStyleRelative",
         {"X receiveFloat 0 F", "Y receiveFloat 0 F", "X receiveFloat 30 F", "Y receiveFloat -10 F",
          "X receiveFloat 0 F", "Y receiveFloat 0 F"}},
        {"kControlStyleAbsolute",
         {"X receiveFloat 100 F", "Y receiveFloat 100 F", "X receiveFloat 130 F", "Y receiveFloat 90 F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        scene = makeModel<VxModelScene>("Level");
        auto joystick = node<VxModelComponentJoystick>("Joystick");
        setText(joystick, "Control Style", c.style);
        listen(joystick, "X", "X", true);
        listen(joystick, "Y", "Y", true);
        run();
        send(mouseButtonEvent(SDL_BUTTON_LEFT, true, 100, 100));
        send(mouseMotionEvent(130, 90));
        send(mouseButtonEvent(SDL_BUTTON_LEFT, false, 130, 90));
        EXPECT_EQ(signals(), c.expected);
        owner.reset();
    }
    // "Offest" is added before "Scale" multiplies.
    scene = makeModel<VxModelScene>("Level");
    auto joystick = node<VxModelComponentJoystick>("Joystick");
    setText(joystick, "Control Style", "kControlStyleAbsolute");
    // X gives (100 + 1) × 2 = 202 and Y gives (300 − 100) × 0.5 = 100. Multiplying first would
    // give 201 and 50. The attribute is looked up by name, so its spelling must stay as it is.
    set<VxAttributePoint>(joystick, "Offest", engine::Vec2(1.0f, -100.0f));
    set<VxAttributePoint>(joystick, "Scale", engine::Vec2(2.0f, 0.5f));
    listen(joystick, "X", "X", true);
    listen(joystick, "Y", "Y", true);
    run();
    send(mouseButtonEvent(SDL_BUTTON_LEFT, true, 100, 300));
    EXPECT_THAT(signals(), ElementsAre("X receiveFloat 202 F", "Y receiveFloat 100 F"));
    // Lets the button up again after the check, so the test doesn't end with a touch held.
    send(mouseButtonEvent(SDL_BUTTON_LEFT, false, 100, 300));
}

// The setting chooses the source: "kScreen" takes touches anywhere, "kNone" takes nothing, and
// other values name a button control.
TEST_F(InputNodes, UIButtonWatchesTheScreenOrANamedButtonControl)
{
    struct Case {
        const char* buttons;
        bool enabled;
        std::function<void(InputNodes&)> act;
        Lines expected;
    };
    // Builds an act that presses and releases a button control through the input controller, with
    // no window event involved. The name is captured by value because the act runs long after this
    // call.
    const auto press = [](const std::string& name) {
        return [name](InputNodes& t) {
            engine::Node* node = t.buttonNode(name);
            VxPInputController::getInstance()->actionButtonPressed(node);
            VxPInputController::getInstance()->actionButtonReleased(node);
        };
    };
    // For "Main-Jump" the control is matched by the part after the dash, so "Jump" answers while a
    // control named "Main-Jump" does not. A disabled node stays silent with either source.
    const Case cases[] = {
        {"kScreen", false, [](InputNodes& t) { t.tap(5, 5); }, {}},
        {"kScreen",
         true,
         [](InputNodes& t) { t.tap(5, 5); },
         {"Pressed receiveBool 1 In", "Pressed receiveBool 0 In", "Released receiveBool 1 In"}},
        {"Main-Jump",
         true,
         press("Jump"),
         {"Pressed receiveBool 1 In", "Pressed receiveBool 0 In", "Released receiveBool 1 In"}},
        {"Main-Jump", true, press("Main-Jump"), {}},
        {"Main-Jump", false, press("Jump"), {}},
        {"kNone", true, [](InputNodes& t) { t.tap(5, 5); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.buttons) + (c.enabled ? " enabled" : " disabled"));
        scene = makeModel<VxModelScene>("Level");
        auto button = node<VxModelComponentUIButton>("Button");
        setText(button, "UI Buttons", c.buttons);
        // Nothing is linked to "Enabled" here, so the stored value alone decides. The next test
        // shows the linked case.
        set<VxAttributeBool>(button, "Enabled", c.enabled);
        listen(button, "Pressed", "Pressed");
        listen(button, "Released", "Released");
        run();
        c.act(*this);
        EXPECT_EQ(signals(), c.expected);
        // The components have to be gone before the bindings are looked at.
        owner.reset();
        // No binding outlives the component.
        for (const auto& [code, bindings] : VxPInputController::getInstance()->actionBindings()) {
            // A code may stay in the map after its component has gone; only its list of bindings
            // must be empty.
            EXPECT_TRUE(bindings.empty()) << code;
        }
    }
}

// Once "Enabled" has a link, its stored value no longer counts at the start: the node stays off
// until a signal arrives.
TEST_F(InputNodes, UIButtonWithALinkedEnabledWaitsForItsSignal)
{
    auto button = node<VxModelComponentUIButton>("Button");
    auto source = child(scene, "Source");
    // The source never sends anything. That the link exists is enough to make the node wait,
    // although true is stored below.
    link(source, "Out", button, "Enabled");
    setText(button, "UI Buttons", "kScreen");
    set<VxAttributeBool>(button, "Enabled", true);
    listen(button, "Pressed", "Pressed");
    run();
    tap(5, 5);
    EXPECT_TRUE(signals().empty());
    signal(button, "Enabled", true);
    tap(5, 5);
    // "Released" has no recorder in this test, so the tap shows as two lines only.
    EXPECT_THAT(signals(), ElementsAre("Pressed receiveBool 1 In", "Pressed receiveBool 0 In"));
}

// The attribute holds an editor key code, which is mapped to the key that SDL reports. A code with
// no mapping leaves the node silent.
TEST_F(InputNodes, KeyButtonAnswersItsMappedKeyOnly)
{
    struct Case {
        int editorCode;
        Lines expected;
    };
    // 0x41 is the code of upper-case A and answers the SDL key a. 0x61, the lower-case letter,
    // answers nothing, not even that same key.
    const Case cases[] = {
        {0x41, {"Pressed receiveBool 1 In", "Pressed receiveBool 0 In", "Released receiveBool 1 In"}},
        // Lower-case letters are not in the editor key map.
        {0x61, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editorCode);
        scene = makeModel<VxModelScene>("Level");
        auto keyButton = node<VxModelComponentKeyButton>("Key");
        set<VxAttributeInt>(keyButton, "Button", c.editorCode);
        listen(keyButton, "Pressed", "Pressed");
        listen(keyButton, "Released", "Released");
        run();
        // Another key goes first, so a node that answered every key would show extra lines.
        key(SDLK_b, true);
        key(SDLK_b, false);
        key(SDLK_a, true);
        key(SDLK_a, false);
        EXPECT_EQ(signals(), c.expected);
        owner.reset();
    }
}

// Each key held adds its own direction, so two keys for the same direction count double. Every
// press or release sends both axes, even when neither has changed.
TEST_F(InputNodes, KeyMoveAddsUpTheKeysHeld)
{
    auto move = node<VxModelComponentKeyMove>("Move");
    listen(move, "X", "X", true);
    listen(move, "Y", "Y", true);
    run();
    // X runs −1 with Left, −2 with A as well, and −1 again when Left goes up. S then brings Y to
    // 1. Space has no direction, yet it sends the same pair once more.
    key(SDLK_LEFT, true);
    key(SDLK_a, true);
    key(SDLK_LEFT, false);
    key(SDLK_s, true);
    key(SDLK_SPACE, true);
    EXPECT_THAT(signals(),
                ElementsAre("X receiveFloat -1 F", "Y receiveFloat 0 F", "X receiveFloat -2 F", "Y receiveFloat 0 F",
                            "X receiveFloat -1 F", "Y receiveFloat 0 F", "X receiveFloat -1 F", "Y receiveFloat 1 F",
                            "X receiveFloat -1 F", "Y receiveFloat 1 F"));
    key(SDLK_a, false);
    key(SDLK_s, false);
    key(SDLK_SPACE, false);
    // Reading the signals also empties the record; this drops what the three releases sent.
    signals();
    // Auto-repeated presses of a held key are one press.
    key(SDLK_LEFT, true);
    for (int repeat = 0; repeat < 4; ++repeat) {
        // The third argument marks the event as an automatic repeat. If repeats counted, X would
        // reach −5 after the press and four of them.
        send(keyEvent(SDLK_LEFT, true, true));
    }
    EXPECT_THAT(signals(), ElementsAre("X receiveFloat -1 F", "Y receiveFloat 0 F"));
}

TEST_F(InputNodes, MouseNodesSendButtonsPositionAndWheel)
{
    auto button = node<VxModelComponentMouseButton>("MouseButton");
    // With this setting the node answers the left button. The right button's press and release
    // below must add no lines.
    setText(button, "Mouse Buttons", "1");
    auto move = node<VxModelComponentMouseMove>("MouseMove");
    auto scroll = node<VxModelComponentMouseScroll>("MouseScroll");
    listen(button, "Pressed", "Pressed");
    listen(button, "Released", "Released");
    listen(move, "Position", "Position");
    listen(scroll, "Scroll", "Scroll");
    run();
    send(mouseButtonEvent(SDL_BUTTON_LEFT, true, 0, 0));
    send(mouseButtonEvent(SDL_BUTTON_LEFT, false, 0, 0));
    send(mouseButtonEvent(SDL_BUTTON_RIGHT, true, 0, 0));
    send(mouseButtonEvent(SDL_BUTTON_RIGHT, false, 0, 0));
    EXPECT_THAT(signals(),
                ElementsAre("Pressed receiveBool 1 In", "Released receiveBool 1 In", "Pressed receiveBool 0 In"));
    // The position counts y from the top of the window.
    send(mouseMotionEvent(0, 0));
    send(mouseMotionEvent(100, 40));
    EXPECT_THAT(signals(), ElementsAre("Position receiveVec2 0,0 In", "Position receiveVec2 100,40 In"));
    // Both wheel axes arrive unscaled and with their signs.
    send(mouseWheelEvent(1.0f, -2.0f));
    EXPECT_THAT(signals(), ElementsAre("Scroll receiveVec2 1,-2 In"));
}

// Runs every kind of node twice, once with the scene running and once paused. The running pass
// shows that the act does make the node send, so silence in the paused pass can be put down to the
// pause.
TEST_F(InputNodes, APausedSceneDropsTheSignalsOfEveryKind)
{
    using Model = std::shared_ptr<VxModel>;
    struct Row {
        const char* kind;
        // Makes the node in the scene with its outputs listened to.
        std::function<Model(InputNodes&)> build;
        // What makes it send when the scene runs.
        std::function<void(InputNodes&, const Model&)> act;
    };
    // For the nodes that send by themselves as the scene is updated, such as the timer and the
    // curve.
    const auto nothing = [](InputNodes&, const Model&) {};
    const auto click = [](InputNodes& t, const Model&) { t.tap(20, 20); };
    const Row rows[] = {
        {"State",
         [](InputNodes& t) {
             auto state = t.node<VxModelComponentState>("State");
             // A state's output exists only once addState has made it, so its name is read from
             // the result and the recorder is linked by hand instead of through emitting().
             t.listen(state, state->addState("in1").output->name(), "out1");
             return Model(state);
         },
         [](InputNodes& t, const Model& state) { t.signal(state, "in1", true); }},
        {"Timer",
         [](InputNodes& t) {
             return t.emitting<VxModelComponentTimer>({"Timeout", "Time"});
         },
         nothing},
        {"Delay",
         [](InputNodes& t) {
             auto delay = t.emitting<VxModelComponentDelay>({"Out"});
             // With no delay the signal comes out within the two updates that are looked at below.
             set<VxAttributeFloat>(delay, "Delay", 0.0f);
             return delay;
         },
         [](InputNodes& t, const Model& delay) { t.signal(delay, "In", true); }},
        {"Math", [](InputNodes& t) { return t.emitting<VxModelComponentMath>({" "}); },
         [](InputNodes& t, const Model& math) {
             // Both operands get a value. The output listened to has a single blank as its name.
             t.signal(math, "A", 1.0f);
             t.signal(math, "B", 1.0f);
         }},
        {"Converter", [](InputNodes& t) { return t.emitting<VxModelComponentConverter>({"out3D"}); },
         [](InputNodes& t, const Model& converter) { t.signal(converter, "inXFloat", 1.0f); }},
        {"AnimationCurve",
         [](InputNodes& t) {
             return t.emitting<VxModelComponentAnimationCurve>({"Out", "3D"});
         },
         nothing},
        {"Touch",
         [](InputNodes& t) {
             return t.emitting<VxModelComponentTouch>({"Pressed", "Released"});
         },
         [](InputNodes& t, const Model& touch) {
             // Without this signal the touch node would be silent in the running pass as well, and
             // the comparison would show nothing.
             t.signal(touch, "Enabled", true);
             t.tap(20, 20);
         }},
        {"Joystick",
         [](InputNodes& t) {
             return t.emitting<VxModelComponentJoystick>({"X", "Y"});
         },
         click},
        {"UIButton",
         [](InputNodes& t) {
             auto button = t.emitting<VxModelComponentUIButton>({"Pressed", "Released"});
             setText(button, "UI Buttons", "kScreen");
             // Stored in the attribute and not linked, so the button is on from the start and the
             // act needs only the tap.
             set<VxAttributeBool>(button, "Enabled", true);
             return button;
         },
         click},
        {"KeyButton",
         [](InputNodes& t) {
             auto key = t.emitting<VxModelComponentKeyButton>({"Pressed", "Released"});
             // 0x20 is the code of the space character, matching the key that the act presses.
             set<VxAttributeInt>(key, "Button", 0x20);
             return key;
         },
         [](InputNodes& t, const Model&) {
             t.key(SDLK_SPACE, true);
             t.key(SDLK_SPACE, false);
         }},
        {"KeyMove",
         [](InputNodes& t) {
             return t.emitting<VxModelComponentKeyMove>({"X", "Y"});
         },
         [](InputNodes& t, const Model&) { t.key(SDLK_w, true); }},
        {"MouseButton",
         [](InputNodes& t) {
             return t.emitting<VxModelComponentMouseButton>({"Pressed", "Released"});
         },
         click},
        {"MouseMove", [](InputNodes& t) { return t.emitting<VxModelComponentMouseMove>({"Position"}); },
         [](InputNodes& t, const Model&) { t.send(mouseMotionEvent(3, 4)); }},
        {"MouseScroll", [](InputNodes& t) { return t.emitting<VxModelComponentMouseScroll>({"Scroll"}); },
         [](InputNodes& t, const Model&) { t.send(mouseWheelEvent(0.0f, 1.0f)); }},
    };
    for (const Row& row : rows) {
        for (bool paused : {false, true}) {
            SCOPED_TRACE(std::string(row.kind) + (paused ? " paused" : " running"));
            scene = makeModel<VxModelScene>("Level");
            const Model model = row.build(*this);
            run();
            // Paused after the scene has started but before the act and the first counted update,
            // so neither the act nor the nodes that send by themselves can get a signal through.
            owner->setPaused(paused);
            row.act(*this, model);
            // What the act sent comes with the first update's record.
            EXPECT_EQ(busyUpdates(steps(2)).empty(), paused);
            owner.reset();
        }
    }
}

// Without a container the nodes still register for events and handle them, but their signals go
// nowhere.
TEST_F(InputNodes, NodesOfA2DWorldObjectListenButSendNothing)
{
    // These are the keys under which the class factory finds the models. at() throws for a name it
    // doesn't know, so a renamed class stops the test.
    const char* const classes[] = {"VxModelComponentTouch",     "VxModelComponentJoystick",
                                   "VxModelComponentUIButton",  "VxModelComponentKeyButton",
                                   "VxModelComponentKeyMove",   "VxModelComponentMouseButton",
                                   "VxModelComponentMouseMove", "VxModelComponentMouseScroll"};
    std::vector<std::unique_ptr<VxComponent>> nodes;
    for (const char* className : classes) {
        auto model = modelKindCast<VxModelComponent>(VxModelController::getInstance()->classFactory.at(className)());
        // The vector takes ownership at once, so the components are freed even if an assertion
        // ends the test early.
        nodes.emplace_back(createComponent(model));
        ASSERT_NE(nodes.back(), nullptr) << className;
        // As a 2D world object's component: no container.
        nodes.back()->setAsset(nullptr);
        // Switches the nodes on, so that silence can't come from a node that was merely disabled.
        nodes.back()->receiveBool(nullptr, model->attribute("Enabled"), true);
    }
    // Shows that the nodes really listen. Without this check, nodes that never registered would
    // pass the test too.
    EXPECT_GT(dispatcher()->listenerCount(), listenersBefore);
    tap(10, 10);
    key(SDLK_LEFT, true);
    key(SDLK_LEFT, false);
    send(mouseMotionEvent(5, 5));
    send(mouseWheelEvent(0.0f, 1.0f));
    EXPECT_TRUE(signals().empty());
    // The components end here, and TearDown then expects the number of listeners to be back at its
    // starting value.
    nodes.clear();
}
