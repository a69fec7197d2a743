/*
 * Checks a set of component models as data holders: which attributes a fresh one has, how setters
 * store and notify, and what getters answer. The first test hands a table of expectations to
 * expectComponentModel; the others build models through their create functions and work on the
 * attributes directly. The spawner's random spread is made repeatable by replacing the source
 * behind VxRandom. That source and the model controller are shared by all tests, so the fixture
 * resets both and no test sees what another left behind.
 */
#include "core/VxModelController.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/components/VxComponentModelCheck.h"
#include "models/components/VxModelComponentCharacterIcon.h"
#include "models/components/VxModelComponentDamage.h"
#include "models/components/VxModelComponentDeletionThreshold.h"
#include "models/components/VxModelComponentScore.h"
#include "models/components/VxModelComponentSpawner.h"
#include "models/components/VxModelComponentWakeup.h"
#include "models/resources/VxModelAnimation.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class VxWorldSettingComponentModelsTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override
    {
        // The sources installed below are lambdas that capture locals of a test body by reference.
        // Those locals are gone once the body returns, so the source must be dropped here, before
        // anything draws again.
        VxRandom::setSource(nullptr);
        VxModelController::getInstance()->clearAllModels();
    }

    static std::shared_ptr<VxModelComponentSpawner> newSpawner()
    {
        return std::static_pointer_cast<VxModelComponentSpawner>(createVxModelComponentSpawner());
    }
};

} // namespace

TEST_F(VxWorldSettingComponentModelsTest, EveryClassHasItsAttributesIdentityAndGetters)
{
    using Icon = VxModelComponentCharacterIcon;
    using Damage = VxModelComponentDamage;
    using Threshold = VxModelComponentDeletionThreshold;
    using Spawner = VxModelComponentSpawner;
    using Wakeup = VxModelComponentWakeup;
    using Score = VxModelComponentScore;
    // Each row pairs a class name and a display name with the address of the class's hash
    // function, the expected attribute descriptions and the getters to try. VX_FLOAT_RANGE is
    // joined to its neighbours as adjacent string literals, so it has to stay a literal. Spawn
    // Rate has two getters: spawnRateValue gives the stored number and spawnRate the randomised
    // one, and they agree while the variance is 0.
    const ComponentModelCase cases[] = {
        {"VxModelComponentCharacterIcon",
         "Character Icon",
         &Icon::staticTypeHash,
         0,
         {"Regular Icon: VxAttributeAnimation", "Locked Icon: VxAttributeAnimation",
          "Selected Icon: VxAttributeAnimation"},
         {VX_GETTER(Icon, "Regular Icon", regularIcon), VX_GETTER(Icon, "Locked Icon", lockedIcon),
          VX_GETTER(Icon, "Selected Icon", selectedIcon)}},
        {"VxModelComponentDamage",
         "Damage",
         &Damage::staticTypeHash,
         0,
         {"Damage: VxAttributeFloat = 1" VX_FLOAT_RANGE, "Damage delay: VxAttributeFloat = 0" VX_FLOAT_RANGE},
         {VX_GETTER(Damage, "Damage", damage), VX_GETTER(Damage, "Damage delay", damageDelay)}},
        {"VxModelComponentDeletionThreshold",
         "Object Deletion Threshold",
         &Threshold::staticTypeHash,
         0,
         {"Back Deletion Threshold: VxAttributeFloat = 300" VX_FLOAT_RANGE,
          "Sides Deletion Threshold: VxAttributeFloat = 550" VX_FLOAT_RANGE},
         {VX_GETTER(Threshold, "Back Deletion Threshold", backDeletionThreshold),
          VX_GETTER(Threshold, "Sides Deletion Threshold", sidesDeletionThreshold)}},
        {"VxModelComponentSpawner",
         "Spawner",
         &Spawner::staticTypeHash,
         0,
         {"Enabled: VxAttributeBool = false role 1", "Object: VxAttribute role 2",
          "Spawn Rate: VxAttributeFloat = 1" VX_FLOAT_RANGE " flag 1", "Spawn Action: VxAttributeStringList = \"\"",
          "Spawn Asset: VxAttributeStringList = \"\""},
         {VX_GETTER(Spawner, "Enabled", enabled), VX_GETTER(Spawner, "Spawn Rate", spawnRateValue),
          VX_GETTER(Spawner, "Spawn Rate", spawnRate), VX_GETTER(Spawner, "Spawn Action", spawnAction),
          VX_GETTER(Spawner, "Spawn Asset", spawnAsset)}},
        {"VxModelComponentWakeup",
         "Wake Up",
         &Wakeup::staticTypeHash,
         0,
         {"Wake Up: VxAttributeStringList = \"\"", "Wakeup Distance: VxAttributeFloat = 0" VX_FLOAT_RANGE,
          "Sleep: VxAttributeStringList = \"\"", "Sleep Distance: VxAttributeFloat = 0" VX_FLOAT_RANGE},
         {VX_GETTER(Wakeup, "Wake Up", wakeUp), VX_GETTER(Wakeup, "Wakeup Distance", wakeupDistance),
          VX_GETTER(Wakeup, "Sleep", sleep), VX_GETTER(Wakeup, "Sleep Distance", sleepDistance)}},
        {"VxModelComponentScore",
         "Score",
         &Score::staticTypeHash,
         0,
         {"Reset Coins: VxAttributeBool = false", "Reset Points: VxAttributeBool = false",
          "Reset Distance: VxAttributeBool = false"},
         {VX_GETTER(Score, "Reset Coins", resetCoins), VX_GETTER(Score, "Reset Points", resetPoints),
          VX_GETTER(Score, "Reset Distance", resetDistance)}},
    };
    for (const ComponentModelCase& row : cases) {
        expectComponentModel(row);
    }
}

TEST_F(VxWorldSettingComponentModelsTest, SettersStoreAndNotifyOnlyChanges)
{
    const struct {
        const char* attribute;
        std::function<std::shared_ptr<VxModel>()> create;
        // Taking the base type lets one table hold setters of different classes. The static_cast
        // in each lambda relies on the row's create function making that same class.
        std::function<void(VxModel&)> set;
        std::function<float(const VxModel&)> get;
        float stored;
    } cases[] = {
        {"Damage", &createVxModelComponentDamage,
         [](VxModel& m) { static_cast<VxModelComponentDamage&>(m).setDamage(3); },
         [](const VxModel& m) { return static_cast<const VxModelComponentDamage&>(m).damage(); }, 3.0f},
        {"Damage delay", &createVxModelComponentDamage,
         [](VxModel& m) { static_cast<VxModelComponentDamage&>(m).setDamageDelay(0.75f); },
         [](const VxModel& m) { return static_cast<const VxModelComponentDamage&>(m).damageDelay(); }, 0.75f},
        {"Spawn Rate", &createVxModelComponentSpawner,
         [](VxModel& m) { static_cast<VxModelComponentSpawner&>(m).setSpawnRate(2.5f); },
         [](const VxModel& m) { return static_cast<const VxModelComponentSpawner&>(m).spawnRateValue(); }, 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        std::shared_ptr<VxModel> model = c.create();
        VxRecordingListener listener;
        model->addListener(&listener);
        c.set(*model);
        EXPECT_EQ(c.get(*model), c.stored);
        c.set(*model);
        // Two sets have run by now but one event is expected: storing the value already held must
        // stay silent.
        EXPECT_EQ(listener.events, std::vector<std::string>{"attribute " + std::string(c.attribute) + " 0"});

        // The range holds.
        static_cast<VxAttributeFloat*>(model->attribute(c.attribute))->setMaximum(0.5f);
        // The three rows set 3, 0.75 and 2.5, all above the new maximum, so reading back 0.5 shows
        // that the setters go through the attribute's clamping.
        c.set(*model);
        EXPECT_EQ(c.get(*model), 0.5f);
        model->removeListener(&listener);
    }
}

TEST_F(VxWorldSettingComponentModelsTest, SpawnRateSpreadsByItsVarianceWithOneDrawPerCall)
{
    int draw = 0;
    int draws = 0;
    // Both counters are captured by reference, so the loop below can choose the next draw and
    // count the requests without installing a new source.
    VxRandom::setSource([&] {
        ++draws;
        return draw;
    });
    auto spawner = newSpawner();
    auto* rate = static_cast<VxAttributeFloat*>(spawner->attribute("Spawn Rate"));
    rate->setValue(2.0f, true);

    // A draw of 0 takes the full variance off the stored 2 and a draw of 32767 adds it. With
    // variance 0.5 that gives 2 - 0.5 = 1.5 and 2 + 0.5 = 2.5; with variance 0 the draw does not
    // affect the result.
    const struct {
        float variance;
        int draw;
        float rate;
    } cases[] = {
        {0.0f, 0, 2.0f}, {0.0f, 32767, 2.0f}, {0.0f, 1234, 2.0f}, {0.5f, 0, 1.5f}, {0.5f, 32767, 2.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.variance) + " " + std::to_string(c.draw));
        rate->setVariableValue(c.variance, true);
        draw = c.draw;
        draws = 0;
        EXPECT_EQ(spawner->spawnRate(), c.rate);
        // One draw is used even when the variance is 0. Skipping it there would shift the later
        // numbers taken from the same sequence.
        EXPECT_EQ(draws, 1);
    }
}

TEST_F(VxWorldSettingComponentModelsTest, CopiesWithoutTheirAttributeAnswerDefaults)
{
    // "Damage" retyped, "Spawn Rate" removed, before copying.
    auto damage = createVxModelComponentDamage();
    VxBaseAttribute* stored = damage->attribute("Damage");
    // removeAttribute only detaches, which leaves the attribute to the caller to delete. Detaching
    // has to come first, or the model would keep a dangling pointer.
    damage->removeAttribute(stored);
    delete stored;
    new VxAttributeFloat("Unrelated", damage.get());
    auto spawner = newSpawner();
    stored = spawner->attribute("Spawn Rate");
    spawner->removeAttribute(stored);
    delete stored;

    // Cloning after the removal gives a copy that lacks the attribute. setDamage then has nowhere
    // to store 3 and damage answers 0, while Damage delay, still present, keeps working.
    auto damageCopy = std::static_pointer_cast<VxModelComponentDamage>(damage->clone(false, false));
    damageCopy->setDamage(3);
    EXPECT_EQ(damageCopy->damage(), 0.0f);
    EXPECT_EQ(damageCopy->damageDelay(), 0.0f);
    damageCopy->setDamageDelay(2.0f);
    EXPECT_EQ(damageCopy->damageDelay(), 2.0f);

    int draws = 0;
    VxRandom::setSource([&] {
        ++draws;
        return 0;
    });
    auto spawnerCopy = std::static_pointer_cast<VxModelComponentSpawner>(spawner->clone(false, false));
    spawnerCopy->setSpawnRate(4.0f);
    EXPECT_EQ(spawnerCopy->spawnRate(), 0.0f);
    EXPECT_EQ(spawnerCopy->spawnRateValue(), 0.0f);
    // Without the attribute spawnRate answers 0 and takes no number from the random source, so the
    // draw sequence is left untouched.
    EXPECT_EQ(draws, 0);
}
