/*
 * Checks what a component does with its model and its container: which attribute a name leads to,
 * which attributes become input ports, which components are linked to it, and how a script value
 * turns into a typed receive call. The ComponentAttributes fixture builds an entity whose
 * overrides compete with the attributes of the asset's models. The signal tests are driven by a
 * table: a script expression or a wrapped model becomes a rooted value, goes through onSignal, and
 * the receiver's record is compared with the expected line. Work on script values needs the script
 * host's realm to be entered first.
 */
#include "components/VxComponent.h"

#include "bindings/VxJsComponent.h"
#include "bindings/VxJsModelWrapper.h"
#include "components/VxCompound.h"
#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "script/VxScriptController.h"
#include "support/ComponentFixture.h"
#include "support/KeyTableSupport.h"
#include "support/VxEntitySupport.h"
#include "support/VxModelSupport.h"
#include "support/VxTestEntityOwner.h"
#include "support/VxTestSceneOwner.h"

#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>
#include <jsapi.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes a shared pointer and passes on the raw one. It needs an existing model, which is why the
// fixture puts the name of the foreign override together by hand.
std::string linkedName(const std::shared_ptr<VxModel>& model, const std::string& name)
{
    return makeLinkedAttributeName(model.get(), name);
}

// An asset entity in a scene: the asset's component models "Mover" and
// "Other", and the entity's overrides of Mover's "Speed" and of a "Speed"
// of a model the asset does not hold.
class ComponentAttributes : public ComponentTest {
protected:
    // The order matters: the asset gets its children before the entity refers to it, and the
    // overrides are declared before the owner is built, because its constructor creates and
    // attaches the components.
    void SetUp() override
    {
        ComponentTest::SetUp();
        asset = makeModel<VxModelAsset>("Crate");
        mover = child(asset, "Mover");
        other = child(asset, "Other");
        entity = makeModel<VxModelEntityAsset>("Crate 1");
        entity->setAsset(asset);
        // Moves the id past those of the asset's two models. If Other had the id 12, the name
        // would be "vx_1012_Speed".
        foreignSpeed = "vx_" + std::to_string(other->id() + 1000) + "_Speed";
        // The tests rely on this order: overrides()[0] is Mover's "Speed" and overrides()[1] the
        // foreign one.
        declareOverrides(entity,
                         {{linkedName(mover, "Speed"), "VxAttributeFloat"}, {foreignSpeed, "VxAttributeFloat"}});
        scene = std::make_unique<VxTestSceneOwner>(makeModel<VxModelScene>("Level"));
        owner = std::make_unique<VxTestEntityOwner>(entity, scene.get());
    }
    // Takes down the entity's container before the scene's, since it was given the address of the
    // scene, and leaves the fixture's base for last.
    void TearDown() override
    {
        owner.reset();
        scene.reset();
        // Leaves an empty set of key names, so that names installed during a test don't reach the
        // next one.
        installKeyNames({});
        ComponentTest::TearDown();
    }

    std::shared_ptr<VxModelAsset> asset;
    std::shared_ptr<VxTestComponentModel> mover;
    std::shared_ptr<VxTestComponentModel> other;
    std::shared_ptr<VxModelEntityAsset> entity;
    std::string foreignSpeed;
    // Declared before the owner that points to it. Members are destroyed in reverse order, so the
    // owner would go first even without TearDown.
    std::unique_ptr<VxTestSceneOwner> scene;
    std::unique_ptr<VxTestEntityOwner> owner;
};

} // namespace

// Both components look up "Speed" and get different attributes: Mover's name leads to the entity's
// override, Other's to its own model, because the entity overrides nothing of Other.
TEST_F(ComponentAttributes, AnOverrideOfTheEntityIsFoundBeforeTheOwnAttribute)
{
    ASSERT_EQ(entity->overrides().size(), 2u);
    VxComponent* moving = owner->componentForModel(mover);
    VxComponent* plain = owner->componentForModel(other);
    ASSERT_TRUE(moving && plain);

    EXPECT_EQ(moving->attribute("Speed"), entity->overrides()[0]);
    EXPECT_EQ(plain->attribute("Speed"), other->speed);
    EXPECT_EQ(moving->attribute("In"), mover->in);
    EXPECT_EQ(moving->attribute("Nope"), nullptr);
    // The override of another model is mapped under its full name only.
    EXPECT_EQ(moving->attribute(foreignSpeed), entity->overrides()[1]);
    for (VxComponent* component : {moving, plain}) {
        // The entity's own attributes are not the components' (only its overrides are).
        EXPECT_EQ(component->attribute("Duration"), nullptr);
        EXPECT_EQ(component->attribute("Asset"), nullptr);
    }
}

// The inputs of the model lead to its component, while the output, the plain setting and "Self"
// have no receiver.
TEST_F(ComponentAttributes, OnlyInputsBecomePortsAndTheFirstRegistrationStays)
{
    VxComponent* moving = owner->componentForModel(mover);
    VxComponent* plain = owner->componentForModel(other);
    EXPECT_EQ(owner->receiverOf(mover->in), moving);
    EXPECT_EQ(owner->receiverOf(mover->f), moving);
    EXPECT_EQ(owner->receiverOf(mover->out), nullptr);
    EXPECT_EQ(owner->receiverOf(mover->speed), nullptr);
    EXPECT_EQ(owner->receiverOf(mover->attribute("Self")), nullptr);

    // A second registration of the same input is ignored, so signals keep going to the component
    // that came first.
    owner->registerInput(mover->in, plain);
    EXPECT_EQ(owner->receiverOf(mover->in), moving);
    EXPECT_EQ(moving->compound(), owner.get());
    EXPECT_EQ(moving->entity(), nullptr);
    EXPECT_EQ(moving->ownerScene(), nullptr);
}

// Attaches a component to nothing, once through setCompound and once through setAsset. The entity
// does override Mover's "Speed", but without its container the name leads to the model's own
// attribute.
TEST_F(ComponentAttributes, WithoutAContainerOrInA2DObjectOnlyTheOwnModelIsMapped)
{
    for (bool asAsset : {false, true}) {
        SCOPED_TRACE(asAsset);
        VxComponent component;
        // The model has to be set before attaching, because attaching is what maps its attributes
        // by name.
        component.setModel(mover);
        if (asAsset) {
            component.setAsset(nullptr);
        } else {
            component.setCompound(nullptr);
        }
        EXPECT_EQ(component.compound(), nullptr);
        EXPECT_EQ(component.attribute("Speed"), mover->speed);
        EXPECT_TRUE(component.connectedComponents("Out").empty());
    }
    // Nothing was registered with the entity's container for the new ones.
    EXPECT_EQ(owner->receiverOf(mover->in), owner->componentForModel(mover));
}

// A name alone does not decide: the attribute must be the one that this component uses under that
// name.
TEST_F(ComponentAttributes, MatchesAttributeTellsTheComponentsOwnAttributes)
{
    VxComponent* moving = owner->componentForModel(mover);
    VxBaseAttribute* override = entity->overrides()[0];
    VxBaseAttribute* foreign = entity->overrides()[1];
    // The model's own setting is refused only when both flags are set. With one of them, or none,
    // it still matches, as the four rows on mover->speed show.
    const struct {
        const char* label;
        bool overridable;
        bool overridden;
        VxBaseAttribute* attribute;
        const char* name;
        bool expected;
    } cases[] = {
        {"the override", false, false, override, "Speed", true},
        {"plain setting", false, false, mover->speed, "Speed", true},
        {"overridable, not overridden", true, false, mover->speed, "Speed", true},
        {"overridden but not overridable", false, true, mover->speed, "Speed", true},
        {"overridable and overridden", true, true, mover->speed, "Speed", false},
        {"another name", false, false, mover->speed, "In", false},
        {"another model's override", false, false, foreign, "Speed", false},
        {"no attribute", false, false, nullptr, "Speed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both flags are written for each case, so no case depends on the one before it.
        mover->speed->setOverridable(c.overridable);
        mover->speed->setOverridden(c.overridden);
        EXPECT_EQ(moving->matchesAttribute(c.attribute, c.name), c.expected);
    }
}

// A's output is linked to C, B, X and A in that order, and only C and B come back. X lives in
// another container, and the link of A to itself shows up on neither side.
TEST_F(ComponentTest, ConnectedComponentsAreThoseOfTheSameContainerInLinkOrder)
{
    auto level = makeModel<VxModelScene>("Level");
    auto a = child(level, "A");
    auto b = child(level, "B");
    auto c = child(level, "C");
    auto elsewhere = makeModel<VxModelScene>("Elsewhere");
    auto x = child(elsewhere, "X");
    VxTestSceneOwner owner(level);
    VxTestSceneOwner otherOwner(elsewhere);
    for (VxBaseAttribute* input : {static_cast<VxBaseAttribute*>(c->in), static_cast<VxBaseAttribute*>(b->in),
                                   static_cast<VxBaseAttribute*>(x->in), static_cast<VxBaseAttribute*>(a->in)}) {
        a->out->connect(input, true);
    }
    VxComponent* sender = owner.componentForModel(a);
    // Each connection pairs the other component with the attribute at its end of the link. The
    // order is that of the connect calls, not of the scene's children, which would put B first.
    const std::vector<VxComponent::Connection> expected = {{owner.componentForModel(c), c->in},
                                                           {owner.componentForModel(b), b->in}};
    EXPECT_EQ(sender->connectedComponents("Out"), expected);
    EXPECT_EQ(sender->connectedComponents(a->out), expected);
    EXPECT_TRUE(sender->connectedComponents("Unknown").empty());
    // Links are kept on the input's side too.
    const std::vector<VxComponent::Connection> back = {{sender, a->out}};
    EXPECT_EQ(owner.componentForModel(b)->connectedComponents("In"), back);
    EXPECT_EQ(owner.componentForModel(a)->connectedComponents("In"), std::vector<VxComponent::Connection>());
}

// A plain component keeps no depth: the setter hands back the 5 it was given, but the getter goes
// on reporting the largest float, which puts it last in an ascending order.
TEST_F(ComponentTest, BaseStateAndDrawingDepth)
{
    VxComponent component;
    EXPECT_FALSE(component.isEnabled());
    EXPECT_FALSE(component.isRemoved());
    EXPECT_EQ(component.model(), nullptr);
    EXPECT_EQ(VxJsComponent::nativeOf(component.jsObject()), &component);
    EXPECT_EQ(component.setGlobalDepth(5.0f), 5.0f);
    EXPECT_EQ(component.globalDepth(), 3.4028235e38f);
    EXPECT_EQ(component.globalDepth(), std::numeric_limits<float>::max());
    component.setEnabled(true);
    EXPECT_TRUE(component.isEnabled());
}

// The script object can outlive its component, and must then lead to null instead of to freed
// memory.
TEST_F(ComponentTest, TheTwinLetsGoOfADestroyedComponent)
{
    auto component = std::make_unique<VxComponent>();
    VxScriptController* host = VxScriptController::getInstance();
    JSAutoRealm realm(host->context(), host->global());
    // The root keeps the garbage collector from taking the twin once the component has let go of
    // it. Without it the last check might read a dead object.
    JS::RootedObject twin(host->context(), component->jsObject());
    ASSERT_NE(twin, nullptr);
    component.reset();
    EXPECT_EQ(VxJsComponent::nativeOf(twin), nullptr);
}

// Sorts by the depths set up here and then writes new ones in steps of 0.0001 from the start
// value. From 2, Near gets about 2.0001, Same 2.0002 and Far 2.0003.
TEST_F(ComponentTest, DrawingOrderFollowsTheDepthsInSmallSteps)
{
    auto level = makeModel<VxModelScene>("Level");
    for (const char* name : {"Far", "None1", "Near", "Same", "None2"}) {
        child(level, name);
    }
    VxTestSceneOwner owner(level);
    const struct {
        const char* name;
        bool draws;
        float depth;
    } setup[] = {{"Far", true, 9.0f},
                 {"None1", false, 0.0f},
                 {"Near", true, 1.0f},
                 {"Same", true, 1.0f},
                 {"None2", false, 0.0f}};
    for (const auto& s : setup) {
        VxRecordingComponent* component = recording(owner.component(s.name));
        ASSERT_NE(component, nullptr);
        component->draws = s.draws;
        component->depth = s.depth;
    }
    owner.orderGlobalDepth(2.0f);
    // Ascending by depth; equal depths and the non-drawing ones keep list order.
    const struct {
        const char* name;
        int steps;
    } expected[] = {{"Near", 1}, {"Same", 2}, {"Far", 3}, {"None1", 4}, {"None2", 5}};
    // Adding the step again and again repeats the rounding of a running float sum, so the
    // comparison can be exact. The product of step and count may round differently and is only
    // compared within 1e-5.
    float depth = 2.0f;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        depth += 0.0001f;
        // The field that held the depth for sorting now holds the one assigned, so the setup
        // values are gone after ordering.
        EXPECT_EQ(recording(owner.component(e.name))->depth, depth);
        EXPECT_NEAR(recording(owner.component(e.name))->depth, 2.0f + 0.0001f * e.steps, 1e-5);
    }
}

namespace {

// One row of the signal table: what is sent, and what the receiver must record and the log must
// hold.
struct SignalCase {
    const char* label;
    const char* script; // an expression; empty for a model wrapper
    // The single line recorded, or empty if no receive method may be called.
    const char* expected;
    // What reading the value threw, told in a line.
    const char* logged = "";
};

// GoogleTest finds this by argument lookup and uses it to name the case in its messages; otherwise
// it would print the bytes of the struct.
void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.label;
}

class Signals : public ComponentTest, public testing::WithParamInterface<SignalCase> {};

} // namespace

// Sends one value straight to onSignal, without a container in between, so only the choice of the
// receive method is tested.
TEST_P(Signals, TheValuesTypeChoosesTheReceiver)
{
    const SignalCase& c = GetParam();
    auto model = VxTestComponentModel::make("R");
    auto animation = makeModel<VxModelAsset>("Wrapped");
    VxRecordingComponent receiver;
    receiver.setModel(model);
    VxComponent sender;
    // Drops the line that setModel has just recorded.
    takeRecord();

    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    JSAutoRealm realm(cx, host->global());
    JS::RootedValue value(cx);
    const std::string label = c.label;
    // The label picks the wrapper class. Renaming one of these three rows would leave no wrapper,
    // and its empty script would become "()", which does not evaluate. The same asset is wrapped
    // in each case, so the class alone decides the receiver.
    const JSClass* wrapper = label == "AnimationModel" ? VxJsModelWrapper::animationModelClass()
                             : label == "Asset Model"  ? VxJsModelWrapper::assetModelClass()
                             : label == "Mesh Model"   ? VxJsModelWrapper::meshModelClass()
                                                       : nullptr;
    if (wrapper != nullptr) {
        JSObject* object = VxJsModelWrapper::wrap(cx, wrapper, animation.get());
        ASSERT_NE(object, nullptr);
        value.setObject(*object);
    } else {
        JS::CompileOptions options(cx);
        JS::SourceText<mozilla::Utf8Unit> text;
        // The parentheses make the engine read {x: 1, y: 2} as an object and not as a block of
        // statements.
        const std::string source = std::string("(") + c.script + ")";
        // Borrowed means the text is not copied, so the source string must outlive the evaluation.
        ASSERT_TRUE(text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed));
        ASSERT_TRUE(JS::Evaluate(cx, options, text, &value));
    }
    // Signals carry script values within the work of the script that sent
    // them.
    std::string logged = componentLog([&] {
        VxScriptController::Watch work(*host, nullptr, "signal");
        receiver.onSignal(&sender, model->in, value);
    });
    EXPECT_EQ(logged, c.logged);
    std::vector<std::string> expected;
    if (*c.expected != '\0') {
        expected.push_back(c.expected);
    }
    EXPECT_EQ(takeRecord(), expected);
    // Sender and model are only compared where a delivery is expected.
    if (!expected.empty()) {
        EXPECT_EQ(receiver.lastSender, &sender);
    }
    if (wrapper != nullptr) {
        EXPECT_EQ(receiver.lastModel, animation);
    }
    // Even the getter that throws must leave no exception pending, or the next script call would
    // start with it.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

// Whole and fractional numbers both arrive as floats. An object without z arrives as a Vec2, and a
// missing x counts as 0, so {y: 4} gives 0,4. Undefined, null and a symbol reach no receiver and
// log nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, Signals,
    testing::Values(SignalCase{"true", "true", "R receiveBool 1 In"},
                    SignalCase{"false", "false", "R receiveBool 0 In"},
                    SignalCase{"integer", "3", "R receiveFloat 3 In"},
                    SignalCase{"double", "2.5", "R receiveFloat 2.5 In"},
                    SignalCase{"string", "'abc'", "R receiveString abc In"},
                    SignalCase{"utf8", "'\xC3\xA9\xE2\x9C\x93'", "R receiveString \xC3\xA9\xE2\x9C\x93 In"},
                    SignalCase{"vec2", "{x: 1, y: 2}", "R receiveVec2 1,2 In"},
                    SignalCase{"vec3", "{x: 1, y: 2, z: 3}", "R receiveVec3 1,2,3 In"},
                    SignalCase{"partial", "{y: 4}", "R receiveVec2 0,4 In"},
                    SignalCase{"throwing getter", "{get x() { throw new Error('no'); }}", "", "E: Error: no\n"},
                    SignalCase{"AnimationModel", "", "R onAnimationModel Wrapped In"},
                    SignalCase{"Asset Model", "", "R onAssetModel Wrapped In"},
                    SignalCase{"Mesh Model", "", "R onMeshModel Wrapped In"}, SignalCase{"undefined", "undefined", ""},
                    SignalCase{"null", "null", ""}, SignalCase{"symbol", "Symbol('s')", ""}),
    [](const testing::TestParamInfo<SignalCase>& info) {
        // Test names may hold only letters, digits and underscores, so "throwing getter" becomes
        // "throwing_getter".
        std::string name;
        for (const char* p = info.param.label; *p != '\0'; ++p) {
            // The cast matters for bytes above 127: std::isalnum is undefined for negative values
            // other than EOF.
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });
