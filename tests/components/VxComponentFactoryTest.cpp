/*
 * Checks createComponent, which takes a component model and gives back a new runtime component of
 * the matching kind, or null. The tests get their models by class name from the creators
 * registered with the model controller, so a row of a table is little more than a string and the
 * type expected for it. Two lists split the names into classes that must give a component and
 * classes that must give null. Later tables check the type built, once exactly and twice by cast,
 * and one test runs unattached components through start, signals and updates. The last test
 * changes the factory's own rows, so it must take its row away again.
 */
#include "components/VxComponentFactory.h"

#include "behaviours/action/VxComponentAttraction.h"
#include "behaviours/action/VxComponentEvent.h"
#include "behaviours/action/VxComponentLinker.h"
#include "behaviours/action/VxComponentRemove.h"
#include "behaviours/action/VxComponentSound.h"
#include "behaviours/action/VxComponentSpawner.h"
#include "behaviours/input/VxComponentJoystick.h"
#include "behaviours/input/VxComponentKeyButton.h"
#include "behaviours/input/VxComponentKeyMove.h"
#include "behaviours/input/VxComponentMouseButton.h"
#include "behaviours/input/VxComponentMouseMove.h"
#include "behaviours/input/VxComponentMouseScroll.h"
#include "behaviours/input/VxComponentTouch.h"
#include "behaviours/input/VxComponentUIButton.h"
#include "behaviours/world2d/VxComponentHealth.h"
#include "behaviours/world2d/VxComponentIsoJump.h"
#include "behaviours/world2d/VxComponentMotor.h"
#include "behaviours/world2d/VxComponentMove.h"
#include "behaviours/world2d/VxComponentRotationMapper.h"
#include "behaviours/world2d/VxComponentSlide.h"
#include "behaviours/world3d/VxComponentAnimation.h"
#include "behaviours/world3d/VxComponentAnimation3D.h"
#include "behaviours/world3d/VxComponentCollision.h"
#include "behaviours/world3d/VxComponentDistance.h"
#include "behaviours/world3d/VxComponentFollow.h"
#include "behaviours/world3d/VxComponentKeyframeAnimation.h"
#include "behaviours/world3d/VxComponentLabel.h"
#include "behaviours/world3d/VxComponentLevelPath.h"
#include "behaviours/world3d/VxComponentMove3D.h"
#include "behaviours/world3d/VxComponentParticles.h"
#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "behaviours/world3d/VxComponentPhysics3DMove.h"
#include "behaviours/world3d/VxComponentPostEffects.h"
#include "behaviours/world3d/VxComponentSubScene.h"
#include "behaviours/world3d/VxComponentTrail.h"
#include "bindings/VxComponentScript.h"
#include "components/VxComponent.h"
#include "components/logic/VxComponentAnimationCurve.h"
#include "components/logic/VxComponentConverter.h"
#include "components/logic/VxComponentDelay.h"
#include "components/logic/VxComponentMath.h"
#include "components/logic/VxComponentState.h"
#include "components/logic/VxComponentTimer.h"
#include "core/VxModelController.h"
#include "core/VxTypeHash.h"
#include "models/components/VxModelComponentTimer.h"
#include "support/ComponentFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The component model classes with a kind, in the factory's test order.
const std::vector<std::string> kClassesWithAKind = {
    "VxModelComponentMotor",       "VxModelComponentIsoJump",        "VxModelComponentSlide",
    "VxModelComponentMove",        "VxModelComponentRotationMapper", "VxModelComponentHealth",
    "VxModelComponentAnimation3D", "VxModelComponentPhysics3D",      "VxModelComponentPhysics3DMove",
    "VxModelComponentMove3D",      "VxModelComponentAnimationCurve", "VxModelComponentMath",
    "VxModelComponentLevelPath",   "VxModelComponentDistance",       "VxModelComponentFollow",
    "VxModelComponentTrail",       "VxModelComponentSpawner",        "VxModelComponentTouch",
    "VxModelComponentKeyButton",   "VxModelComponentKeyMove",        "VxModelComponentLabel",
    "VxModelComponentCollision",   "VxModelComponentParticles",      "VxModelComponentScript",
    "VxModelComponentAnimation",   "VxModelComponentLinker",         "VxModelComponentState",
    "VxModelComponentDelay",       "VxModelComponentEvent",          "VxModelComponentRemove",
    "VxModelComponentAttraction",  "VxModelComponentSound",          "VxModelComponentJoystick",
    "VxModelComponentConverter",   "VxModelComponentTimer",          "VxModelComponentUIButton",
    "VxModelComponentMouseButton", "VxModelComponentMouseMove",      "VxModelComponentMouseScroll",
    "VxModelComponentPostEffects", "VxModelComponentSubScene",       "VxModelComponentKeyframeAnimation",
};

// Classes that have a creator for their model but no component to go with it. The test using this
// list asserts that the model exists first, so a null from createComponent can't be mistaken for a
// failed lookup of the name.
const std::vector<std::string> kClassesWithoutAKind = {
    "VxModelComponentShape",
    "VxModelComponentGroup",
    "VxModelComponentBillboardIcon",
    "VxModelComponentSimpleEffects",
    "VxModelComponentGaussianBlurEffect",
    "VxModelComponentCharacterGameplaySettings",
    "VxModelComponentCharacterIcon",
    "VxModelComponentDamage",
    "VxModelComponentDeletionThreshold",
    "VxModelComponentForcedMovement",
    "VxModelComponentWakeup",
    "VxModelComponentScore",
};

// Finds the creator by class name, runs it and casts the result to a component model. An unknown
// name records a failure and gives null; a fatal assertion can't be used here, because it returns
// without a value and so needs a void function. Callers go on after the failure and must cope with
// null.
std::shared_ptr<VxModelComponent> componentModel(const std::string& className)
{
    const auto& factory = VxModelController::getInstance()->classFactory;
    auto creator = factory.find(className);
    if (creator == factory.end()) {
        ADD_FAILURE() << "no creator for " << className;
        return nullptr;
    }
    // The registry holds callables, not models, so the second call operator runs the creator
    // found.
    return modelKindCast<VxModelComponent>(creator->second());
}

// A timer model of a class of its own, with its own type hash.
class DerivedTimer : public VxModelComponentTimer {
public:
    using VxModelComponentTimer::VxModelComponentTimer;
    // Differs from the hash of VxModelComponentTimer, so a search by exact type hash finds no row
    // for this class.
    std::uint32_t typeHash() const override { return typeHashOf<DerivedTimer>(); }
    // Accepts its own hash first and then asks the base class, so the object still counts as a
    // timer although typeHash() gives another value. The factory test needs both answers at once.
    bool isKindOf(std::uint32_t hash) const override
    {
        return hash == typeHashOf<DerivedTimer>() || VxModelComponentTimer::isKindOf(hash);
    }
};

using FactoryTest = ComponentTest;

// Tells by dynamic_cast whether the component is a Kind. A class derived from Kind passes as well,
// and a null component gives false, so callers need no null check of their own. Each instance has
// the same signature, which lets the tables below store them as plain function pointers.
template <typename Kind>
bool isA(const VxComponent* component)
{
    return dynamic_cast<const Kind*>(component) != nullptr;
}

} // namespace

// Builds two components from each model, which shows that a call makes a new object instead of
// handing out a shared one, while both refer to the same model.
TEST_F(FactoryTest, EveryClassOfTheTableGivesAComponentHoldingItsModel)
{
    // Pins the size of the list, so that a name dropped while editing is noticed and not just left
    // untested.
    ASSERT_EQ(kClassesWithAKind.size(), 42u);
    for (const std::string& className : kClassesWithAKind) {
        SCOPED_TRACE(className);
        std::shared_ptr<VxModelComponent> model = componentModel(className);
        ASSERT_NE(model, nullptr);
        // The caller owns what createComponent gives; the unique pointers delete both components
        // at the end of each round, before the model goes.
        std::unique_ptr<VxComponent> first(createComponent(model));
        std::unique_ptr<VxComponent> second(createComponent(model));
        // Stops before the calls below would go through a null pointer.
        ASSERT_TRUE(first && second);
        EXPECT_NE(first.get(), second.get());
        EXPECT_EQ(first->model(), model);
        EXPECT_EQ(second->model(), model);
        // Neither attached nor started; disabled but for the physics
        // component, whose body follows its entity from the start.
        EXPECT_EQ(first->compound(), nullptr);
        EXPECT_EQ(first->asset(), nullptr);
        // The expected value is worked out from the name: true for the one physics row, false for
        // the other 41.
        EXPECT_EQ(first->isEnabled(), className == "VxModelComponentPhysics3D");
        // The lookup by name finds nothing at this point, although the model is already set.
        EXPECT_EQ(first->attribute("Name"), nullptr);
    }
}

// Compares the dynamic type itself, so a row that built a subclass of its kind would fail here,
// where the cast in isA would let it pass.
TEST_F(FactoryTest, EveryRowBuildsExactlyTheKindItNames)
{
    // In the factory's order: 41 kinds, then the script row's component.
    const std::vector<std::pair<std::string, const std::type_info*>> rows = {
        {"VxModelComponentMotor", &typeid(VxComponentMotor)},
        {"VxModelComponentIsoJump", &typeid(VxComponentIsoJump)},
        {"VxModelComponentSlide", &typeid(VxComponentSlide)},
        {"VxModelComponentMove", &typeid(VxComponentMove)},
        {"VxModelComponentRotationMapper", &typeid(VxComponentRotationMapper)},
        {"VxModelComponentHealth", &typeid(VxComponentHealth)},
        {"VxModelComponentAnimation3D", &typeid(VxComponentAnimation3D)},
        {"VxModelComponentPhysics3D", &typeid(VxComponentPhysics3D)},
        {"VxModelComponentPhysics3DMove", &typeid(VxComponentPhysics3DMove)},
        {"VxModelComponentMove3D", &typeid(VxComponentMove3D)},
        {"VxModelComponentAnimationCurve", &typeid(VxComponentAnimationCurve)},
        {"VxModelComponentMath", &typeid(VxComponentMath)},
        {"VxModelComponentLevelPath", &typeid(VxComponentLevelPath)},
        {"VxModelComponentDistance", &typeid(VxComponentDistance)},
        {"VxModelComponentFollow", &typeid(VxComponentFollow)},
        {"VxModelComponentTrail", &typeid(VxComponentTrail)},
        {"VxModelComponentSpawner", &typeid(VxComponentSpawner)},
        {"VxModelComponentTouch", &typeid(VxComponentTouch)},
        {"VxModelComponentKeyButton", &typeid(VxComponentKeyButton)},
        {"VxModelComponentKeyMove", &typeid(VxComponentKeyMove)},
        {"VxModelComponentLabel", &typeid(VxComponentLabel)},
        {"VxModelComponentCollision", &typeid(VxComponentCollision)},
        {"VxModelComponentParticles", &typeid(VxComponentParticles)},
        {"VxModelComponentAnimation", &typeid(VxComponentAnimation)},
        {"VxModelComponentLinker", &typeid(VxComponentLinker)},
        {"VxModelComponentState", &typeid(VxComponentState)},
        {"VxModelComponentDelay", &typeid(VxComponentDelay)},
        {"VxModelComponentEvent", &typeid(VxComponentEvent)},
        {"VxModelComponentRemove", &typeid(VxComponentRemove)},
        {"VxModelComponentAttraction", &typeid(VxComponentAttraction)},
        {"VxModelComponentSound", &typeid(VxComponentSound)},
        {"VxModelComponentJoystick", &typeid(VxComponentJoystick)},
        {"VxModelComponentConverter", &typeid(VxComponentConverter)},
        {"VxModelComponentTimer", &typeid(VxComponentTimer)},
        {"VxModelComponentUIButton", &typeid(VxComponentUIButton)},
        {"VxModelComponentMouseButton", &typeid(VxComponentMouseButton)},
        {"VxModelComponentMouseMove", &typeid(VxComponentMouseMove)},
        {"VxModelComponentMouseScroll", &typeid(VxComponentMouseScroll)},
        {"VxModelComponentPostEffects", &typeid(VxComponentPostEffects)},
        {"VxModelComponentSubScene", &typeid(VxComponentSubScene)},
        {"VxModelComponentKeyframeAnimation", &typeid(VxComponentKeyframeAnimation)},
        {"VxModelComponentScript", &typeid(VxComponentScript)},
    };
    ASSERT_EQ(rows.size(), 42u);
    // Gathers the names in the order of the rows, for the comparison with the full list at the
    // end.
    std::vector<std::string> covered;
    for (const auto& [className, kind] : rows) {
        SCOPED_TRACE(className);
        // The script row comes last in this table but 24th in kClassesWithAKind. Leaving it out of
        // both sides lets the other 41 names be compared in order.
        if (className != "VxModelComponentScript") {
            covered.push_back(className);
        }
        // A name without a creator gives a null model, and a null model gives a null component, so
        // the assertion that follows ends the test at the faulty row.
        std::unique_ptr<VxComponent> component(createComponent(componentModel(className)));
        ASSERT_NE(component, nullptr);
        // Applied to the object and not to the pointer, typeid gives the type it was built as. On
        // a null pointer the expression would throw std::bad_typeid, hence the assertion before
        // it.
        const std::type_info& built = typeid(*component);
        EXPECT_NE(built, typeid(VxComponent));
        EXPECT_EQ(built, *kind) << built.name() << " instead of " << kind->name();
    }
    // Every class with a kind but the script's is in the table.
    std::vector<std::string> withAKind = kClassesWithAKind;
    // The script's name must be in the list: erase needs an iterator to an element and may not be
    // given end().
    withAKind.erase(std::find(withAKind.begin(), withAKind.end(), "VxModelComponentScript"));
    // Vector equality looks at order as well as content, so a class added to one table has to go
    // to the same place in the other.
    EXPECT_EQ(covered, withAKind);
}

// Checks 20 of the kinds by cast. Together with the 16 world classes of the next test that makes
// 36; the six in neither table, such as Trail and Label, are covered by the exact comparison
// above.
TEST_F(FactoryTest, TheGraphNodeClassesBuildTheirKinds)
{
    // A cast needs its type at compile time. Storing one isA instance per row turns that type into
    // a value the loop can pick up.
    const std::vector<std::pair<std::string, bool (*)(const VxComponent*)>> rows = {
        {"VxModelComponentState", isA<VxComponentState>},
        {"VxModelComponentTimer", isA<VxComponentTimer>},
        {"VxModelComponentDelay", isA<VxComponentDelay>},
        {"VxModelComponentMath", isA<VxComponentMath>},
        {"VxModelComponentConverter", isA<VxComponentConverter>},
        {"VxModelComponentAnimationCurve", isA<VxComponentAnimationCurve>},
        {"VxModelComponentEvent", isA<VxComponentEvent>},
        {"VxModelComponentSound", isA<VxComponentSound>},
        {"VxModelComponentRemove", isA<VxComponentRemove>},
        {"VxModelComponentSpawner", isA<VxComponentSpawner>},
        {"VxModelComponentLinker", isA<VxComponentLinker>},
        {"VxModelComponentAttraction", isA<VxComponentAttraction>},
        {"VxModelComponentTouch", isA<VxComponentTouch>},
        {"VxModelComponentJoystick", isA<VxComponentJoystick>},
        {"VxModelComponentUIButton", isA<VxComponentUIButton>},
        {"VxModelComponentKeyButton", isA<VxComponentKeyButton>},
        {"VxModelComponentKeyMove", isA<VxComponentKeyMove>},
        {"VxModelComponentMouseButton", isA<VxComponentMouseButton>},
        {"VxModelComponentMouseMove", isA<VxComponentMouseMove>},
        {"VxModelComponentMouseScroll", isA<VxComponentMouseScroll>},
    };
    ASSERT_EQ(rows.size(), 20u);
    for (const auto& [className, isKind] : rows) {
        SCOPED_TRACE(className);
        std::unique_ptr<VxComponent> component(createComponent(componentModel(className)));
        // A component that could not be built fails this check too, as isA gives false for null,
        // and the loop still goes on to the next row.
        EXPECT_TRUE(isKind(component.get()));
    }
}

// Runs components that have a model but no container. Past the type check there is nothing to
// compare: the test passes if every call returns.
TEST_F(FactoryTest, TheWorldClassesBuildTheirKindsWhichIdleWithoutAnEntity)
{
    const std::vector<std::pair<std::string, bool (*)(const VxComponent*)>> rows = {
        {"VxModelComponentMotor", isA<VxComponentMotor>},
        {"VxModelComponentIsoJump", isA<VxComponentIsoJump>},
        {"VxModelComponentSlide", isA<VxComponentSlide>},
        {"VxModelComponentMove", isA<VxComponentMove>},
        {"VxModelComponentRotationMapper", isA<VxComponentRotationMapper>},
        {"VxModelComponentHealth", isA<VxComponentHealth>},
        {"VxModelComponentAnimation3D", isA<VxComponentAnimation3D>},
        {"VxModelComponentPhysics3D", isA<VxComponentPhysics3D>},
        {"VxModelComponentPhysics3DMove", isA<VxComponentPhysics3DMove>},
        {"VxModelComponentMove3D", isA<VxComponentMove3D>},
        {"VxModelComponentLevelPath", isA<VxComponentLevelPath>},
        {"VxModelComponentDistance", isA<VxComponentDistance>},
        {"VxModelComponentFollow", isA<VxComponentFollow>},
        {"VxModelComponentCollision", isA<VxComponentCollision>},
        {"VxModelComponentParticles", isA<VxComponentParticles>},
        {"VxModelComponentPostEffects", isA<VxComponentPostEffects>},
    };
    for (const auto& [className, isKind] : rows) {
        SCOPED_TRACE(className);
        // Kept in a local because the loop over the attributes below reads the same model the
        // component was built from.
        std::shared_ptr<VxModelComponent> model = componentModel(className);
        std::unique_ptr<VxComponent> component(createComponent(model));
        ASSERT_TRUE(isKind(component.get()));
        // Outside any container every signal and update is harmless.
        component->init();
        component->start();
        // Goes through the model's attributes whatever their type or direction, so a component
        // also gets values of a type the attribute is not meant for.
        for (VxBaseAttribute* attribute : model->attributes()) {
            // The sender is null, so a receiver may not rely on there being one. The bool is sent
            // as true first and as false last, which leaves false as the last signal before the
            // updates.
            component->receiveBool(nullptr, attribute, true);
            component->receiveFloat(nullptr, attribute, 2.0f);
            component->receiveVec3(nullptr, attribute, engine::Vec3(1, 2, 3));
            component->receiveBool(nullptr, attribute, false);
        }
        // The second step runs on whatever state the first one left behind, at sixty steps a
        // second.
        component->update(1.0f / 60.0f);
        component->update(1.0f / 60.0f);
    }
}

// Three ways to get null: a class without a row, a subclass of a class that has one, and no model
// at all.
TEST_F(FactoryTest, OtherClassesSubclassesAndNoModelGiveNothing)
{
    for (const std::string& className : kClassesWithoutAKind) {
        SCOPED_TRACE(className);
        std::shared_ptr<VxModelComponent> model = componentModel(className);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(createComponent(model), nullptr);
    }
    // Made directly, since the name lookup of componentModel could not give this local class.
    auto derived = std::make_shared<DerivedTimer>("Timer");
    // The pair of checks shows that the factory goes by the exact class: the model is a kind of
    // timer, yet the timer's row is not used for it.
    EXPECT_TRUE(derived->isKindOf(VxModelComponentTimer::staticTypeHash()));
    EXPECT_EQ(createComponent(derived), nullptr);
    EXPECT_EQ(createComponent(nullptr), nullptr);
}

// Puts a recording row in front of the timer's own and removes it again. The same model serves
// both times, so a difference in the result can only come from the rows.
TEST_F(FactoryTest, AnAddedRowComesFirstUntilItIsTakenAway)
{
    auto timer = componentModel("VxModelComponentTimer");
    recordClass(VxModelComponentTimer::staticTypeHash());
    std::unique_ptr<VxComponent> recorded(createComponent(timer));
    EXPECT_NE(recording(recorded.get()), nullptr);
    // Creating the component already calls setModel on it, once, and nothing else that is
    // recorded.
    EXPECT_EQ(takeRecord(), std::vector<std::string>{"Timer setModel"});
    // A null creator takes the added row away. It has to happen before the second creation, and it
    // leaves the component already built untouched.
    setComponentCreator(VxModelComponentTimer::staticTypeHash(), nullptr);
    std::unique_ptr<VxComponent> plain(createComponent(timer));
    ASSERT_NE(plain, nullptr);
    // The built-in row answers again, so the new component is not a recording one.
    EXPECT_EQ(recording(plain.get()), nullptr);
}
