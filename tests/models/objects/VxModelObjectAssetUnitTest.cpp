/*
 * Tests the unit, an asset object that adds type, movement, velocity, collision and destruction
 * settings and keeps track of a wake-up and a spawner child. Setting its object type writes a
 * preset into other settings, which a recording listener checks event by event. Component getters
 * and setters pass through to those children when they are present, and the getters fall back to
 * defaults when they are not. Sound and animation getters pass through to an obstacle asset in a
 * similar way and answer null without one. Each test starts with a fresh unit and an emptied model
 * controller.
 */
#include "models/objects/VxModelObjectAssetUnit.h"
#include "core/VxModelCast.h"
#include "core/VxModelConsumer.h"
#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeSound.h"
#include "models/components/VxModelComponentSpawner.h"
#include "models/components/VxModelComponentWakeup.h"
#include "models/objects/VxModelAssetObstacle.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSound.h"
#include "support/CaseName.h"
#include "support/VxAttributeDescription.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Test-only subclasses of the two component classes a unit keeps.
class VxTestWakeupKind : public VxModelComponentWakeup {
    // The macro gives the subclass a type identity of its own, so it can be told apart from
    // VxModelComponentWakeup although it adds nothing else.
    VX_DECLARE_MODEL_IDENTITY(VxTestWakeupKind)

public:
    explicit VxTestWakeupKind(const std::string& name) : VxModelComponentWakeup(name) {}
};
VX_DEFINE_MODEL_CLASS(VxTestWakeupKind, VxModelComponentWakeup)

class VxTestSpawnerKind : public VxModelComponentSpawner {
    VX_DECLARE_MODEL_IDENTITY(VxTestSpawnerKind)

public:
    explicit VxTestSpawnerKind(const std::string& name) : VxModelComponentSpawner(name) {}
};
VX_DEFINE_MODEL_CLASS(VxTestSpawnerKind, VxModelComponentSpawner)

namespace {

// The lowest and highest float, printed with six digits, read as 3.40282e+38 with their signs.
// This is a std::string, so expected lines are built with + and not by joining literals.
const std::string kFull = " in [-3.40282e+38, 3.40282e+38]";

// Records each attribute change as "Name=value" with the value at the time
// of the notification.
class ValueRecorder : public VxModelConsumer {
public:
    void modelChanged(const std::shared_ptr<VxModel>&) override {}
    // Dispatches on the attribute's real type. An attribute of another type is still recorded, as
    // "Name=" with nothing after it, so an unexpected event is not lost.
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange) override
    {
        std::ostringstream line;
        line << attribute->name() << "=";
        if (auto* choice = dynamic_cast<VxAttributeStringList*>(attribute)) {
            line << choice->value();
        } else if (auto* point = dynamic_cast<VxAttributePoint*>(attribute)) {
            line << "(" << point->value().x << ", " << point->value().y << ")";
        } else if (auto* number = dynamic_cast<VxAttributeFloat*>(attribute)) {
            line << number->value();
        }
        events.push_back(line.str());
    }
    void childAdded(const std::shared_ptr<VxModel>&, const std::shared_ptr<VxModel>&) override {}
    void childRemoved(const std::shared_ptr<VxModel>&, const std::shared_ptr<VxModel>&) override {}
    void childrenCleared(const std::shared_ptr<VxModel>&, const std::vector<std::shared_ptr<VxModel>>&) override {}

    std::vector<std::string> events;
};

class VxModelObjectAssetUnitTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxModelController::getInstance()->clearAllModels();
        unit = std::static_pointer_cast<VxModelObjectAssetUnit>(createVxModelObjectAssetUnit());
    }
    void TearDown() override
    {
        // recorder is declared after unit and so destroyed before it; detaching it here keeps the
        // unit from holding a pointer to a dead listener. This also runs after tests that did not
        // attach it.
        unit->removeListener(&recorder);
        VxModelController::getInstance()->clearAllModels();
    }

    VxAttributeStringList* choice(const std::string& name)
    {
        return static_cast<VxAttributeStringList*>(unit->attribute(name));
    }

    std::shared_ptr<VxModelObjectAssetUnit> unit;
    ValueRecorder recorder;
};

TEST_F(VxModelObjectAssetUnitTest, KindsComeFirstAndTheVelocitiesAreVariable)
{
    std::vector<std::string> expected = {"Object Type: VxAttributeStringList = \"\"",
                                         "Movement Type: VxAttributeStringList = \"\""};
    // Taking the middle part from a plain asset object keeps this list right when that class gains
    // an attribute. The order is two kinds, then the eight attributes of the asset object, then
    // four more, 14 in all.
    const std::vector<std::string> placed = describeAttributes(*createVxModelObjectAsset());
    expected.insert(expected.end(), placed.begin(), placed.end());
    expected.insert(expected.end(),
                    {"Linear Velocity: VxAttributePoint = (0, 0) flag 1",
                     "Angular Velocity: VxAttributeFloat = 0" + kFull + " flag 1",
                     "Collision Type: VxAttributeStringList = \"\"", "Destroy Type: VxAttributeStringList = \"\""});
    EXPECT_EQ(describeAttributes(*unit), expected);
    EXPECT_EQ(unit->attributeAt(2), unit->attribute("Name"));
    EXPECT_EQ(unit->name(), "");
    std::shared_ptr<VxModel> copy = unit->clone(false, false);
    EXPECT_EQ(copy->className(), "VxModelObjectAssetUnit");
    EXPECT_EQ(describeAttributes(*copy), expected);

    EXPECT_EQ(unit->className(), "VxModelObjectAssetUnit");
    for (std::uint32_t kind : {VxModelObjectAsset::staticTypeHash(), VxModelObject::staticTypeHash(),
                               VxModelCompound::staticTypeHash(), VxModel::staticTypeHash()}) {
        EXPECT_TRUE(unit->isKindOf(kind));
    }
    // The generated base answers as the asset object it derives from.
    auto base = makeModel<VxBaseModelObjectAssetUnit>();
    EXPECT_EQ(base->className(), "VxModelObjectAsset");
    EXPECT_EQ(base->typeHash(), VxModelObjectAsset::staticTypeHash());
    // The base reports the identity of its parent, so an instance of it is not taken for a unit,
    // and its clone keeps that answer.
    EXPECT_FALSE(base->isKindOf(VxModelObjectAssetUnit::staticTypeHash()));
    EXPECT_EQ(base->clone(false, false)->className(), "VxModelObjectAsset");
}

// The settings are the events expected after the change of the object type itself, in order. An
// empty list means that no preset applies.
struct PresetCase {
    const char* objectType;
    std::vector<std::string> settings;
};

void PrintTo(const PresetCase& c, std::ostream* os)
{
    *os << c.objectType;
}

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class UnitPresets : public VxModelObjectAssetUnitTest, public testing::WithParamInterface<PresetCase> {};

TEST_P(UnitPresets, SetInTheirOrderLeavingTheVariances)
{
    const PresetCase& c = GetParam();
    auto* linear = static_cast<VxAttributePoint*>(unit->attribute("Linear Velocity"));
    auto* angular = static_cast<VxAttributeFloat*>(unit->attribute("Angular Velocity"));
    linear->setVariableValue(engine::Vec2(2.0f, 3.0f), true);
    angular->setVariableValue(4.0f, true);
    // The bullet presets set the angular velocity to 0, which is also its initial value. Starting
    // from 9 makes that a real change, so it shows up as an event.
    angular->setValue(9.0f, true);
    unit->addListener(&recorder);
    choice("Object Type")->setValue(c.objectType, false);
    // The type's own event comes first and the preset's settings follow it. The whole sequence has
    // to match, so an extra or reordered write fails too.
    std::vector<std::string> expected = {std::string("Object Type=") + c.objectType};
    expected.insert(expected.end(), c.settings.begin(), c.settings.end());
    EXPECT_EQ(recorder.events, expected);
    EXPECT_EQ(unit->linearVelocityVariance(), engine::Vec2(2.0f, 3.0f));
    EXPECT_EQ(unit->angularVelocityVariance(), 4.0f);
}

// Physics and wheel end with the same three settings but write them in a different order, so
// neither row can stand for the other. Only the two bullet types touch the velocities, with -20
// for one and 20 for the other and an angular velocity of 0 for both.
INSTANTIATE_TEST_SUITE_P(
    Rows, UnitPresets,
    testing::Values(
        PresetCase{"kDecorationObjectType",
                   {"Collision Type=kNoCollision", "Destroy Type=kDestroyNo", "Movement Type=kMovementLinear"}},
        PresetCase{"kPlatformObjectType",
                   {"Collision Type=kCharacterCollision", "Destroy Type=kDestroyNo", "Movement Type=kMovementLinear"}},
        PresetCase{"kPhysicsObjectType",
                   {"Movement Type=kMovementPhysics", "Collision Type=kCharacterCollision", "Destroy Type=kDestroyNo"}},
        PresetCase{
            "kEnemyObjectType",
            {"Collision Type=kCharacterCollision", "Destroy Type=kDestroyCollision", "Movement Type=kMovementLinear"}},
        PresetCase{"kBulletObjectType",
                   {"Collision Type=kNoCollision", "Destroy Type=kDestroyCollision", "Movement Type=kMovementLinear",
                    "Linear Velocity=(-20, 0)", "Angular Velocity=0"}},
        PresetCase{"kBulletCharacterObjectType",
                   {"Collision Type=kNoCollision", "Destroy Type=kDestroyEnemyCollision",
                    "Movement Type=kMovementLinear", "Linear Velocity=(20, 0)", "Angular Velocity=0"}},
        PresetCase{"kWheelObjectType",
                   {"Collision Type=kCharacterCollision", "Destroy Type=kDestroyNo", "Movement Type=kMovementPhysics"}},
        // Not in the table, and a text compared whole and case-sensitively.
        PresetCase{"kUnknownObjectType", {}}, PresetCase{"kbulletObjectType", {}},
        PresetCase{"kBulletObjectType ", {}}),
    [](const testing::TestParamInfo<PresetCase>& info) {
        // GoogleTest allows only letters, digits and underscores in a test name, which the text
        // with the trailing space does not meet by itself. The index is passed along with the
        // text.
        return testsupport::caseName(info.index, info.param.objectType);
    });

TEST_F(VxModelObjectAssetUnitTest, OnlyTheObjectTypePresets)
{
    unit->addListener(&recorder);
    choice("Collision Type")->setValue("kNoCollision", false);
    unit->setDestroyType("kDestroyAllCollision");
    unit->setLinearVelocity(engine::Vec2(5.0f, 1.0f));
    // One event per call: changing the collision type, destroy type or velocity sets off no
    // preset.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"Collision Type=kNoCollision", "Destroy Type=kDestroyAllCollision",
                                        "Linear Velocity=(5, 1)"}));
    EXPECT_EQ(unit->movementType(), "");
    EXPECT_EQ(unit->objectType(), "");
    // A preset overrides what was set before.
    choice("Object Type")->setValue("kEnemyObjectType", false);
    EXPECT_EQ(unit->collisionType(), "kCharacterCollision");
    EXPECT_EQ(unit->destroyType(), "kDestroyCollision");
    EXPECT_EQ(unit->movementType(), "kMovementLinear");
    // The enemy preset has no velocity entry, so (5, 1) survives; a bullet preset would have
    // replaced it.
    EXPECT_EQ(unit->linearVelocity(), engine::Vec2(5.0f, 1.0f));
}

TEST_F(VxModelObjectAssetUnitTest, WithoutChildrenTheComponentSettingsHaveDefaults)
{
    EXPECT_EQ(unit->wakeupKind(), "kNoWakeup");
    EXPECT_EQ(unit->sleepKind(), "kNoSleep");
    EXPECT_EQ(unit->wakeupDistance(), 0.0f);
    EXPECT_EQ(unit->sleepDistance(), 0.0f);
    EXPECT_EQ(unit->spawnAction(), "");
    EXPECT_FALSE(unit->kindQueryFlag());
    EXPECT_EQ(unit->kindQueryValue(), 1.0f);
    unit->setSpawnAction("kFire");
    unit->setSpawnInterval(5.0f);
    unit->setSpawning(false);
    // Without a spawner the setters have nowhere to write, and they must not create one on their
    // own. Attaching one is left to setSpawning(true) or addChild.
    EXPECT_TRUE(unit->children().empty());
}

TEST_F(VxModelObjectAssetUnitTest, ReadsItsWakeupAndSpawnerChildren)
{
    auto wakeup = makeModel<VxModelComponentWakeup>("Wake Up");
    static_cast<VxAttributeStringList*>(wakeup->attribute("Wake Up"))->setValue("kTimeBasedWakeup", false);
    static_cast<VxAttributeStringList*>(wakeup->attribute("Sleep"))->setValue("kDistanceBasedSleep", false);
    static_cast<VxAttributeFloat*>(wakeup->attribute("Wakeup Distance"))->setValue(300.0f, false);
    static_cast<VxAttributeFloat*>(wakeup->attribute("Sleep Distance"))->setValue(900.0f, false);
    auto spawner = makeModel<VxModelComponentSpawner>("Spawner");
    unit->addChild(wakeup, false);
    unit->addChild(spawner, false);
    // These answers come from the attached child, so settings made before it was added count as
    // well.
    EXPECT_EQ(unit->wakeupKind(), "kTimeBasedWakeup");
    EXPECT_EQ(unit->sleepKind(), "kDistanceBasedSleep");
    EXPECT_EQ(unit->wakeupDistance(), 300.0f);
    EXPECT_EQ(unit->sleepDistance(), 900.0f);
    // The flag follows the presence of a spawner and not its Enabled attribute, which was not set
    // here.
    EXPECT_TRUE(unit->kindQueryFlag());

    unit->setSpawnAction("kFire");
    unit->setSpawnInterval(2.5f);
    EXPECT_EQ(spawner->spawnAction(), "kFire");
    EXPECT_EQ(unit->spawnAction(), "kFire");
    EXPECT_EQ(spawner->spawnRateValue(), 2.5f);
    EXPECT_EQ(unit->kindQueryValue(), 2.5f) << "no spread";
    static_cast<VxAttributeFloat*>(spawner->attribute("Spawn Rate"))->setVariableValue(1.0f, true);
    // With the value 2.5 and the variance 1, results lie between 1.5 and 3.5. This test installs
    // no fixed random source, so only the bounds can be checked.
    for (int i = 0; i < 20; ++i) {
        const float rate = unit->kindQueryValue();
        EXPECT_GE(rate, 1.5f);
        EXPECT_LE(rate, 3.5f);
    }

    // A copy has neither until it gets children; a deep clone regains both.
    auto copy = std::static_pointer_cast<VxModelObjectAssetUnit>(VxModelObjectAssetUnit::createModelCopy(*unit));
    EXPECT_EQ(copy->wakeupComponent(), nullptr);
    EXPECT_EQ(copy->spawnerComponent(), nullptr);
    EXPECT_EQ(copy->wakeupKind(), "kNoWakeup");
    auto clone = std::static_pointer_cast<VxModelObjectAssetUnit>(unit->clone(true, false));
    ASSERT_NE(clone->wakeupComponent(), nullptr);
    ASSERT_NE(clone->spawnerComponent(), nullptr);
    // The deep clone refers to its own copies of the components. Sharing them would let a change
    // to the clone alter the original.
    EXPECT_NE(clone->wakeupComponent(), wakeup);
    EXPECT_NE(clone->spawnerComponent(), spawner);
    EXPECT_EQ(clone->wakeupKind(), "kTimeBasedWakeup");
    EXPECT_EQ(clone->spawnAction(), "kFire");

    unit->removeAllChildren(false);
    // The references must go with the children, or the unit would answer from components it no
    // longer has.
    EXPECT_EQ(unit->wakeupComponent(), nullptr);
    EXPECT_EQ(unit->spawnerComponent(), nullptr);
}

TEST_F(VxModelObjectAssetUnitTest, TakesOnlyChildrenOfExactlyTheComponentClasses)
{
    // The names match those used for real components elsewhere, so neither a fitting name nor
    // deriving from the component class is enough to be taken.
    auto wakeupKind = makeModel<VxTestWakeupKind>("Wake Up");
    auto spawnerKind = makeModel<VxTestSpawnerKind>("Spawner");
    unit->addChild(wakeupKind, false);
    unit->addChild(spawnerKind, false);
    EXPECT_EQ(unit->wakeupComponent(), nullptr);
    EXPECT_EQ(unit->spawnerComponent(), nullptr);
    EXPECT_FALSE(unit->kindQueryFlag());

    // The newest wake-up wins; removing the older one keeps it.
    auto older = makeModel<VxModelComponentWakeup>("Older");
    auto newer = makeModel<VxModelComponentWakeup>("Newer");
    unit->addChild(older, false);
    unit->addChild(newer, false);
    EXPECT_EQ(unit->wakeupComponent(), newer);
    // Removing a wake-up may clear the reference only when it is the one in use. Clearing it on
    // any removal would lose the newer one here.
    unit->removeChild(older, false);
    EXPECT_EQ(unit->wakeupComponent(), newer);
    unit->removeChild(newer, false);
    // The VxTestWakeupKind child is still attached at this point and is not picked up in its
    // place.
    EXPECT_EQ(unit->wakeupComponent(), nullptr);
}

TEST_F(VxModelObjectAssetUnitTest, SetSpawningAttachesOneRegisteredSpawnerAndDetachesIt)
{
    VxModelController* store = VxModelController::getInstance();
    unit->setSpawning(true);
    unit->setSpawning(true);
    // The second call finds a spawner in place and adds none. ASSERT stops the test before the
    // first child is read from an empty list.
    ASSERT_EQ(unit->children().size(), 1u);
    std::shared_ptr<VxModelComponentSpawner> spawner = modelCast<VxModelComponentSpawner>(unit->children()[0]);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(unit->spawnerComponent(), spawner);
    EXPECT_EQ(spawner->name(), "Spawner");
    EXPECT_EQ(store->getModel(spawner->id()), spawner);
    EXPECT_EQ(store->getModelsOfClass<VxModelComponentSpawner>().back(), spawner);
    EXPECT_TRUE(unit->kindQueryFlag());

    unit->addListener(&recorder);
    unit->setSpawning(false);
    EXPECT_TRUE(unit->children().empty());
    EXPECT_FALSE(unit->kindQueryFlag());
    EXPECT_EQ(unit->kindQueryValue(), 1.0f);
    // setSpawning(false) undoes the link to the unit but not the registration. The local pointer
    // keeps the spawner alive, so its id can still be read here.
    EXPECT_EQ(store->getModel(spawner->id()), spawner) << "it stays registered";
}

TEST_F(VxModelObjectAssetUnitTest, ForwardsItsObstacleAssetOnly)
{
    auto obstacle = createVxModelAssetObstacle();
    auto idle = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
    auto defeated = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
    // Three separate sounds, so a getter wired to the wrong attribute returns a different pointer
    // and fails.
    std::vector<std::shared_ptr<VxModelSound>> sounds;
    for (int i = 0; i < 3; ++i) {
        sounds.push_back(std::static_pointer_cast<VxModelSound>(createVxModelSound()));
    }
    static_cast<VxAttributeAnimation*>(obstacle->attribute("Idle Animation"))->setValue(idle, false);
    static_cast<VxAttributeAnimation*>(obstacle->attribute("Defeated Animation"))->setValue(defeated, false);
    static_cast<VxAttributeSound*>(obstacle->attribute("Idle Sound"))->setValue(sounds[0], false);
    static_cast<VxAttributeSound*>(obstacle->attribute("Death Sound"))->setValue(sounds[1], false);
    static_cast<VxAttributeSound*>(obstacle->attribute("WakeUp Sound"))->setValue(sounds[2], false);

    unit->setAsset(obstacle);
    EXPECT_EQ(unit->obstacleAsset(), obstacle);
    EXPECT_EQ(unit->idleAnimation(), idle);
    EXPECT_EQ(unit->defeatedAnimation(), defeated);
    EXPECT_EQ(unit->idleSound(), sounds[0]);
    EXPECT_EQ(unit->deathSound(), sounds[1]);
    EXPECT_EQ(unit->wakeupSound(), sounds[2]);

    // First no asset at all, then an asset of another class. The empty pointer is spelled out with
    // the base type because both entries must have one type for the list to be deduced.
    for (const std::shared_ptr<VxModel>& other : {std::shared_ptr<VxModel>(), createVxModelAssetPowerup()}) {
        unit->setAsset(other);
        EXPECT_EQ(unit->obstacleAsset(), nullptr);
        EXPECT_EQ(unit->idleAnimation(), nullptr);
        EXPECT_EQ(unit->defeatedAnimation(), nullptr);
        EXPECT_EQ(unit->idleSound(), nullptr);
        EXPECT_EQ(unit->deathSound(), nullptr);
        EXPECT_EQ(unit->wakeupSound(), nullptr);
    }
}

} // namespace
