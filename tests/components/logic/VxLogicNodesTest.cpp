// The logic nodes in a scene's own container, their outputs recorded.

#include "components/VxComponentFactory.h"
#include "components/logic/VxComponentAnimationCurve.h"
#include "components/logic/VxComponentDelay.h"
#include "core/VxRandom.h"
#include "models/components/VxModelComponentAnimationCurve.h"
#include "models/components/VxModelComponentConverter.h"
#include "models/components/VxModelComponentDelay.h"
#include "models/components/VxModelComponentMath.h"
#include "models/components/VxModelComponentState.h"
#include "models/components/VxModelComponentTimer.h"
#include "script/VxScriptController.h"
#include "support/GraphFixture.h"

#include <gmock/gmock.h>
#include <js/GCAPI.h>
#include <jsapi.h>

#include <functional>
#include <sstream>
#include <vector>

using testing::ElementsAre;
using Lines = std::vector<std::string>;

namespace {

class LogicNodes : public GraphTest {
public:
    using GraphTest::signal;

protected:
    // Uses the stream's default float format, so the text can be compared with recorded lines;
    // 0.25f gives "0.25".
    static std::string number(float value)
    {
        std::ostringstream text;
        text << value;
        return text.str();
    }
    // Every draw comes from the list, then 0.
    static void fixDraws(std::vector<int> draws)
    {
        // The lambda owns a copy of the list and is mutable, so it can use up the draws after
        // fixDraws has returned.
        VxRandom::setSource([draws]() mutable {
            if (draws.empty()) {
                return 0;
            }
            const int draw = draws.front();
            draws.erase(draws.begin());
            return draw;
        });
    }

    void TearDown() override
    {
        // The random source is shared by the process; an empty one removes the fixed draws before
        // the next test.
        VxRandom::setSource({});
        GraphTest::TearDown();
    }
};

} // namespace

TEST_F(LogicNodes, StateAnnouncesTheFirstStateThenTheOneSelected)
{
    auto state = node<VxModelComponentState>("State");
    const auto first = state->addState("in1");
    const auto second = state->addState("in2");
    listen(state, first.output->name(), "out1");
    listen(state, second.output->name(), "out2");
    run(false);
    // Both outputs are announced during this call, and the expected lines show that the listeners
    // receive them before their own init.
    owner->initComponents();
    EXPECT_THAT(signals(), ElementsAre("out1 receiveBool 1 In", "out2 receiveBool 0 In", "out1 init", "out2 init"));
    // A change of state sends false to the state being left and then true to the new one. The
    // false signal to "in2" afterwards changes nothing, so nothing is sent.
    signal(state, "in2", true);
    EXPECT_THAT(signals(), ElementsAre("out1 receiveBool 0 In", "out2 receiveBool 1 In"));
    signal(state, "in2", false);
    EXPECT_TRUE(signals().empty());
}

TEST_F(LogicNodes, TimerFiresWhenTheSinglePrecisionCountdownRunsOut)
{
    struct Case {
        float timer, variance;
        std::vector<int> draws; // taken at creation and at each reload
        int updates;
        std::vector<int> timeouts;
    };
    // The update counts come from repeated float subtraction and can't be had by scaling: 0.5 s
    // runs out on update 30, yet 0.25 s needs 16, not 15. Each later period again takes 16
    // updates, giving 32 and 48.
    const Case cases[] = {
        {0.5f, 0.0f, {}, 60, {30, 60}},
        {0.25f, 0.0f, {}, 60, {16, 32, 48}},
        // 0.25 + 0.25 × 1 first, then 0.25 + 0.25 × −1 = 0: every update on.
        {0.25f, 0.25f, {32767, 0}, 32, {30, 31, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        // Has to precede run(), as the timer takes its first draw at creation. In the last case
        // that draw gives 0.5 s, hence update 30; the second gives 0, and so do the zeros that
        // follow the used-up list.
        fixDraws(c.draws);
        scene = makeModel<VxModelScene>("Level");
        auto timer = node<VxModelComponentTimer>("Timer");
        set<VxAttributeFloat>(timer, "Timer", c.timer);
        dynamic_cast<VxAttributeFloat*>(timer->attribute("Timer"))->setVariableValue(c.variance, true);
        listen(timer, "Timeout", "Timeout");
        listen(timer, "Time", "Time", true);
        run();
        const auto updates = steps(c.updates);
        std::vector<int> timeouts;
        // Summed step by step in single precision so that rounding matches the component's "Time"
        // output; multiplying the step by the index could print a different number.
        float sum = 0.0f;
        for (std::size_t index = 0; index < updates.size(); ++index) {
            sum += kStep;
            const Lines& lines = updates[index];
            ASSERT_FALSE(lines.empty());
            // "Time" is sent on every update and comes last, so a timeout can only be seen as the
            // front line. Indexes start at 0 while updates are counted from 1.
            if (lines.front() == "Timeout receiveBool 1 In") {
                timeouts.push_back(static_cast<int>(index) + 1);
            }
            EXPECT_EQ(lines.back(), "Time receiveFloat " + number(sum) + " F");
        }
        EXPECT_EQ(timeouts, c.timeouts);
        // Destroys this case's container before the next round builds a new scene.
        owner.reset();
    }
}

TEST_F(LogicNodes, DelaySendsEachSignalOnceAFullDelayLaterInArrivalOrder)
{
    auto delay = node<VxModelComponentDelay>("Delay");
    listen(delay, "Out", "Out");
    run();
    // Two in one step come out together, in order, on the 30th update.
    signal(delay, "In", true);
    signal(delay, "In", false);
    auto updates = steps(31);
    EXPECT_EQ(busyUpdates(updates), std::vector<int>{30});
    EXPECT_THAT(updates[29], ElementsAre("Out receiveBool 1 In", "Out receiveBool 0 In"));

    // A true "Reset" drops both before they are due; a false one nothing.
    signal(delay, "In", true);
    signal(delay, "In", true);
    // Ten updates leave both signals waiting. The 40 updates after the reset go well past the
    // 30th, when they would have come out.
    steps(10);
    signal(delay, "Reset", false);
    signal(delay, "Reset", true);
    EXPECT_TRUE(busyUpdates(steps(40)).empty());

    // The delay is read on arrival: a change spares what is waiting.
    signal(delay, "In", true);
    set<VxAttributeFloat>(delay, "Delay", 0.25f);
    signal(delay, "In", false);
    // The later signal overtakes the earlier one: false waits 0.25 s and leaves on update 16,
    // while true keeps the delay it arrived with and leaves on update 30.
    updates = steps(31);
    EXPECT_EQ(busyUpdates(updates), (std::vector<int>{16, 30}));
    EXPECT_THAT(updates[15], ElementsAre("Out receiveBool 0 In"));
}

TEST_F(LogicNodes, DelayWiredBackToItselfSendsAgainAFullDelayLater)
{
    auto delay = node<VxModelComponentDelay>("Delay");
    // Each value sent also enters the delay again and waits the full time, so one signal repeats
    // every 30 updates instead of looping within one.
    link(delay, "Out", delay, "In");
    listen(delay, "Out", "Out");
    run();
    signal(delay, "In", true);
    const auto updates = steps(90);
    EXPECT_EQ(busyUpdates(updates), (std::vector<int>{30, 60, 90}));
    for (int update : {30, 60, 90}) {
        EXPECT_THAT(updates[static_cast<std::size_t>(update - 1)], ElementsAre("Out receiveBool 1 In"));
    }
    // The value sent on update 90 is already queued again, so exactly one is waiting.
    EXPECT_EQ(dynamic_cast<VxComponentDelay*>(component(delay))->waiting(), 1u);
}

namespace {

// A recorder that keeps the last script value it received.
class Catcher : public VxRecordingComponent {
public:
    static VxComponent* create(const std::shared_ptr<VxModelComponent>&) { return new Catcher(); }
    ~Catcher() override { caught.reset(); }
    void onSignal(VxComponent*, VxBaseAttribute*, JS::HandleValue value) override
    {
        ++count;
        // The handle is only good during the call. A persistent root keeps the value alive
        // afterwards and is updated if a collection moves the object.
        caught = std::make_unique<JS::PersistentRooted<JS::Value>>(VxScriptController::getInstance()->context(), value);
    }
    int count = 0;
    std::unique_ptr<JS::PersistentRooted<JS::Value>> caught;
};

} // namespace

TEST_F(LogicNodes, DelayKeepsAScriptObjectAliveAndInPlaceThroughAShrinkingCollection)
{
    // Must be registered before run() creates the components, so that the listener becomes a
    // Catcher instead of the plain recorder.
    setComponentCreator(VxTestComponentModel::staticTypeHash(), Catcher::create);
    auto delay = node<VxModelComponentDelay>("Delay");
    listen(delay, "Out", "Catcher");
    run();
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    // Creating objects and reading properties need an entered realm, here that of the host's
    // global.
    JSAutoRealm realm(cx, host->global());
    JS::PersistentRootedObject weakCheck(cx);
    {
        // The inner block ends the stack roots before the first collection; otherwise they would
        // keep the object alive and hide a delay that fails to root it.
        JS::RootedObject object(cx, JS_NewPlainObject(cx));
        ASSERT_TRUE(object);
        JS::RootedValue marker(cx, JS::Int32Value(7));
        ASSERT_TRUE(JS_SetProperty(cx, object, "marker", marker));
        JS::RootedValue value(cx, JS::ObjectValue(*object));
        // Calls the component directly with no sender, because the value is a script object.
        component(delay)->onSignal(nullptr, delay->attribute("In"), value);
    }
    // Only the delay holds the object now.
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    // Stops one update short of the 30th, so the second collection also runs while the object is
    // waiting. A shrinking collection compacts the heap and may move objects, so the delay's
    // reference has to be traced and updated too.
    steps(29);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    steps(1);
    auto* catcher = dynamic_cast<Catcher*>(owner->component("Catcher"));
    ASSERT_NE(catcher, nullptr);
    ASSERT_EQ(catcher->count, 1);
    ASSERT_TRUE(catcher->caught->get().isObject());
    JS::RootedObject arrived(cx, &catcher->caught->get().toObject());
    JS::RootedValue marker(cx);
    ASSERT_TRUE(JS_GetProperty(cx, arrived, "marker", &marker));
    // Reading 7 back shows that the reference still leads to the original object after both
    // collections.
    EXPECT_EQ(marker.toInt32(), 7);
}

TEST_F(LogicNodes, DelayDestroyedWithValuesWaitingLetsTheHostEndCleanly)
{
    auto delay = node<VxModelComponentDelay>("Delay");
    run();
    signal(delay, "In", true);
    signal(delay, "In", false);
    EXPECT_EQ(dynamic_cast<VxComponentDelay*>(component(delay))->waiting(), 2u);
    // The container goes first, so the delay releases its two waiting values while the script host
    // still exists.
    owner.reset();
    VxScriptController::destroyInstance();
}

TEST_F(LogicNodes, MathSendsOneResultPerPairOfOperands)
{
    struct Case {
        const char* operators;
        // Takes the fixture as a parameter because the table's lambdas capture nothing; LogicNodes
        // makes signal public so they can call it.
        std::function<void(LogicNodes&, const std::shared_ptr<VxModel>&)> operands;
        std::vector<Lines> updates;
    };
    // Operands are collected until the update. For kSubtract the second A replaces the first,
    // giving 7 − 2 = 5 and one result, not two. For kAdd the bool true counts as 1, giving 1 + 2 =
    // 3.
    const Case cases[] = {
        {"kSubtract",
         [](LogicNodes& t, const std::shared_ptr<VxModel>& math) {
             t.signal(math, "A", 5.0f);
             t.signal(math, "A", 7.0f);
             t.signal(math, "B", 2.0f);
         },
         {{"Result receiveFloat 5 F"}, {}}},
        {"kAdd",
         [](LogicNodes& t, const std::shared_ptr<VxModel>& math) {
             t.signal(math, "A", true);
             t.signal(math, "B", 2.0f);
         },
         {{"Result receiveFloat 3 F"}, {}}},
        {"kMultiply",
         [](LogicNodes& t, const std::shared_ptr<VxModel>& math) {
             t.signal(math, "A", 4.0f);
             t.signal(math, "B", 2.0f);
         },
         {{"Result receiveFloat 0 F"}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operators);
        scene = makeModel<VxModelScene>("Level");
        auto math = node<VxModelComponentMath>("Math");
        setText(math, "Operators", c.operators);
        listen(math, " ", "Result", true);
        run();
        c.operands(*this, math);
        // The second update must be empty: a pair is used up by its result and is not sent again.
        EXPECT_EQ(steps(2), c.updates);
        // A further B alone sends nothing until A comes again.
        signal(math, "B", 1.0f);
        EXPECT_TRUE(busyUpdates(steps(2)).empty());
        owner.reset();
    }
}

TEST_F(LogicNodes, ConverterSendsOneVectorPerUpdateWithEveryCoordinateSoFar)
{
    auto converter = node<VxModelComponentConverter>("Converter");
    listen(converter, "out3D", "Vector");
    run();
    signal(converter, "inXFloat", 1.0f);
    signal(converter, "inZFloat", 3.0f);
    // Signals an output's name on purpose: the 9 must not show up in the vector, whose x stays 1.
    signal(converter, "outXFloat", 9.0f);
    auto updates = steps(1);
    signal(converter, "inYFloat", 2.0f);
    // Keeps the first of the two updates, the one that follows the new y.
    updates.push_back(steps(2)[0]);
    // X and z arrive in one update and give a single vector, with 0 for the y not yet received.
    // When y comes alone, x and z are remembered, giving 1,2,3.
    EXPECT_THAT(updates,
                ElementsAre(ElementsAre("Vector receiveVec3 1,0,3 In"), ElementsAre("Vector receiveVec3 1,2,3 In")));
    EXPECT_TRUE(busyUpdates(steps(1)).empty());
}

TEST_F(LogicNodes, AnimationCurvePlaysForItsDurationInSeconds)
{
    auto curve = node<VxModelComponentAnimationCurve>("Curve");
    set<VxAttributeInt>(curve, "Duration", 2);
    set<VxAttributeFloat>(curve, "Out", 0.25f);
    listen(curve, "Out", "Out", true);
    run();
    // Plays by itself (an unlinked "Play") through the update reaching 2 s.
    int reaching = 0;
    // Adds the float step as playback time does, so the count includes the update that reaches 2 s
    // whatever the rounding; a fixed number could be off by one.
    for (float time = 0.0f; time < 2.0f; time += kStep) {
        ++reaching;
    }
    const auto updates = steps(reaching + 30);
    const std::vector<int> busy = busyUpdates(updates);
    // The size and the last entry together prove that every update from 1 to reaching sent a value
    // and that the 30 extra ones sent none.
    ASSERT_EQ(busy.size(), static_cast<std::size_t>(reaching));
    EXPECT_EQ(busy.back(), reaching);
    EXPECT_THAT(updates[0], ElementsAre("Out receiveFloat 0.25 F"));
    // A true "Play" starts the finished curve again, with output on each of the three updates; a
    // false one stops it before its duration is over.
    signal(curve, "Play", true);
    EXPECT_EQ(busyUpdates(steps(3)).size(), 3u);
    signal(curve, "Play", false);
    EXPECT_TRUE(busyUpdates(steps(3)).empty());
}

TEST_F(LogicNodes, AnimationCurveWithALinkedOutputHandsItselfOverOnce)
{
    auto curve = node<VxModelComponentAnimationCurve>("Curve");
    listen(curve, "Output", "Follower");
    listen(curve, "Out", "Out", true);
    listen(curve, "3D", "Vector");
    run();
    const auto updates = steps(10);
    // With "Output" linked, the curve passes itself on in the first update and does not play by
    // itself, so "Out" and "3D" stay silent although they have listeners.
    EXPECT_EQ(busyUpdates(updates), std::vector<int>{1});
    EXPECT_THAT(updates[0], ElementsAre("Follower receiveComponent Curve In"));
    EXPECT_EQ(dynamic_cast<VxComponentAnimationCurve*>(component(curve))->outCurve(), nullptr);
    // An explicit "Play" still starts playback with "Output" linked, and one update then feeds
    // both value outputs, the float before the vector.
    signal(curve, "Play", true);
    EXPECT_THAT(steps(1)[0], ElementsAre("Out receiveFloat 0 F", "Vector receiveVec3 0,0,0 In"));
}
