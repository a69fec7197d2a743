/*
 * Puts all six behaviour components on characters and units at once and checks that they get
 * through real updates. The first test builds its world by hand fifty times: allSix() makes the
 * component models, carrier() and a spawner bring them into the world, button presses and hits
 * drive them, and withAllSix() looks for the objects left on the game field. The second test packs
 * a game written as JSON, loads it and steps the navigator's screen scene itself. Its fixture has
 * to put back process-wide state afterwards: models, key table, search paths and gameplay
 * settings.
 */
#include "VxBehaviourWorldFixture.h"
#include "behaviours/world2d/VxComponentIsoJump.h"
#include "behaviours/world2d/VxComponentMotor.h"
#include "behaviours/world2d/VxComponentMove.h"
#include "behaviours/world2d/VxComponentRotationMapper.h"
#include "behaviours/world2d/VxComponentSlide.h"
#include "core/VxKeyTable.h"
#include "engine/platform/FileUtils.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/components/VxModelComponentIsoJump.h"
#include "models/components/VxModelComponentMotor.h"
#include "models/components/VxModelComponentMove.h"
#include "models/components/VxModelComponentRotationMapper.h"
#include "models/components/VxModelComponentSlide.h"
#include "support/PackedGameLoader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using behaviourtest::Carrier;
using engine::Vec2;

namespace {

// The six behaviours, each as a game would set it up.
class VxBehaviourWorldsTest : public behaviourtest::VxBehaviourWorldFixture {
protected:
    // Makes new models on each call, so the three assets of a round have components of their own
    // instead of sharing children. Just the tone file is shared: tone() writes it on the first
    // call and later sounds reuse its path.
    std::vector<std::shared_ptr<VxModelComponent>> allSix()
    {
        auto move = makeModel<VxModelComponentMove>("Move");
        // The event text contains the name of a control, here the "Go" that the test presses.
        // Motor and Slide below take kEventButton, which names no control.
        setText(move, "Event", "kButton-Go-0");
        // Gives x as 2 and marks y as empty. The 0 for y is there because the text form needs both
        // numbers.
        setPointWithEmpties(move, "Linear Velocity", Vec2(2.0f, 0.0f), false, true);
        setAnimation(move, "Animation", animation());
        setSound(move, "Sound", tone());
        auto jump = makeModel<VxModelComponentIsoJump>("Jump");
        setText(jump, "Event", "kButton-Jump-0");
        setAnimation(jump, "Animation", animation());
        setAnimation(jump, "Ground", animation());
        setSound(jump, "Jump Sound", tone());
        auto health = makeModel<VxModelComponentHealth>("Health");
        // With 2 points the character outlives its hit of 1 (2 - 1 = 1), while the unit's hit of 5
        // uses up all it has.
        setFloat(health, "Health", 2.0f);
        // Short enough, at 0.2 s, to end within the 20 updates that follow the hits, so the layer
        // is both shown and taken away in a round.
        setAnimation(health, "Taking Damage Anim.", animation(0.2f));
        setSound(health, "Taking Damage Sound", tone());
        auto motor = makeModel<VxModelComponentMotor>("Motor");
        setPoint(motor, "Linear Velocity", Vec2(0.0f, 1.0f));
        setText(motor, "Event", "kEventButton");
        auto slide = makeModel<VxModelComponentSlide>("Slide");
        setText(slide, "Event", "kEventButton");
        setShape(slide, "Collision Shape", box(10.0f));
        setAnimation(slide, "Animation", animation());
        setSound(slide, "Slide Sound", tone());
        auto mapper = makeModel<VxModelComponentRotationMapper>("Mapper");
        setAnimation(mapper, "Animation", animation(1.2f));
        return {move, jump, health, motor, slide, mapper};
    }
    // The objects on the game field with all six behaviours, of the type bits.
    std::vector<VxPObject*> withAllSix(std::int32_t bits) const
    {
        // An object must have all the bits, not just one of them. Asking for unit and spawned copy
        // together therefore passes over the plain unit, which has six components too but was not
        // given the copy bit. Children that are not a VxPObject fail the cast and are skipped.
        std::vector<VxPObject*> found;
        for (engine::Node* child : screen->getGameField()->getChildren()) {
            auto* object = dynamic_cast<VxPObject*>(child);
            if (object && (object->objectType() & bits) == bits && object->components().size() == 6)
                found.push_back(object);
        }
        return found;
    }
};

} // namespace

TEST_F(VxBehaviourWorldsTest, WorldsWithAllSixKindsOnCharactersUnitsAndSpawnedCopiesComeAndGo)
{
    // All rounds share one fixture, so from the second on a world is started after one whose
    // components had been moving, dying and playing sounds.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        startWorld();
        VxPObjectAsset* hero = carrier(Carrier::kCharacter, allSix(), Vec2(300.0f, 300.0f));
        VxPObjectAsset* block = carrier(Carrier::kUnit, allSix(), Vec2(600.0f, 300.0f));
        // Built here and not through carrier(), because the model is needed again below to make
        // the copies from.
        auto spawnerModel = makeModel<VxModelObjectAssetUnit>("Spawner");
        spawnerModel->setAsset(unitAsset(allSix()));
        spawnerModel->setMovementType("kMovementLinear");
        spawnerModel->setCollisionType("kCharacterCollision");
        spawnerModel->setSpawning(true);
        spawnerModel->setSpawnAction("kPermanentSpawning");
        spawnerModel->setSpawnInterval(0.1f);
        auto* spawner = place<VxPObjectAssetUnit>(spawnerModel, Vec2(800.0f, 300.0f));
        // carrier() can return null, and these pointers are used from here on without another
        // check.
        ASSERT_TRUE(hero && block && spawner);
        spawner->setSpawner(true);
        spawner->activate();

        // The copies a spawner makes (the world this fixture runs is not
        // the director's running scene, where spawners look for it).
        for (int i = 0; i < 3; ++i) {
            // Autoreleased objects of a pass are released when the pool closes, which is after the
            // copy has been added to the screen.
            engine::AutoreleasePool pool;
            VxPObjectAsset* copy = createAssetObject(spawnerModel);
            ASSERT_NE(copy, nullptr);
            // The bit is added to the existing type, so the copy stays a unit as well; the last
            // check of the round asks for both bits.
            copy->setObjectType(copy->objectType() | VxPObject::kTypeSpawnedCopy);
            // The copy comes from the spawner's own model, which has spawning switched on, so it
            // is told not to act as a spawner itself.
            copy->setSpawner(false);
            screen->addObject(copy, spawner);
            copy->activate();
        }
        // control() makes a new node on each call, so the release further down comes from a
        // different node than this press, and only the name connects them. The nodes are kept
        // until the fixture is destroyed: four a round, 200 by the end.
        press(control("Go"));
        frames(5);
        press(control("Jump"));
        // The hits land while Go is still held and Jump has just been pressed, so damage overlaps
        // with the other behaviours.
        hero->healthComponent()->takeDamage(1, 0.0f);
        block->healthComponent()->takeDamage(5, 0.0f);
        frames(20);
        release(control("Go"));
        release(control("Jump"));
        frames(5);
        // The count is exact because the character must have survived its hit with its components
        // still on it. For the copies it is enough that one is left.
        EXPECT_EQ(withAllSix(VxPObject::kTypeCharacter).size(), 1u);
        EXPECT_FALSE(withAllSix(VxPObject::kTypeUnit | VxPObject::kTypeSpawnedCopy).empty());
    }
}

namespace {

// A game whose character and units carry the six behaviours, over a ground.
const char* const kGame = R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1},
    {"class": "VxModelPolygon", "id": 10, "name": "Box", "fields": {"points": [[-10, -10], [10, -10], [10, 10], [-10, 10]]}},
    {"class": "VxModelPolygon", "id": 11, "name": "Flat", "fields": {"points": [[-10, -5], [10, -5], [10, 5], [-10, 5]]}},
    {"class": "VxModelPolygon", "id": 12, "name": "Ground Box", "fields": {"points": [[-600, -20], [600, -20], [600, 20], [-600, 20]]}},
    {"class": "VxModelObjectImage", "id": 13, "name": "Pose"},
    {"class": "VxModelAnimation", "id": 14, "name": "Look", "attributes": {"Duration": 1.2, "Loop": true}, "children": [13]},
    {"class": "VxModelAssetCharacter", "id": 20, "name": "Hero", "references": {"Collision Shape": 10, "Default Animation": 14},
     "children": [21, 22, 23, 24, 25, 26]},
    {"class": "VxModelComponentMove", "id": 21, "name": "Move", "attributes": {"Event": "kButton-Go-0", "Timeout": 0.5},
     "references": {"Animation": 14}},
    {"class": "VxModelComponentIsoJump", "id": 22, "name": "Jump", "attributes": {"Event": "kButton-Jump-0", "Jump Count": 2},
     "references": {"Animation": 14, "Ground": 14}},
    {"class": "VxModelComponentHealth", "id": 23, "name": "Health", "attributes": {"Health": 3, "Death Delay": 0.5},
     "references": {"Taking Damage Anim.": 14}},
    {"class": "VxModelComponentMotor", "id": 24, "name": "Motor", "attributes": {"Linear Velocity": [1, 0], "Event": "kEventButton"}},
    {"class": "VxModelComponentSlide", "id": 25, "name": "Slide", "attributes": {"Event": "kEventButton"},
     "references": {"Collision Shape": 11, "Animation": 14}},
    {"class": "VxModelComponentRotationMapper", "id": 26, "name": "Mapper", "references": {"Animation": 14}},
    {"class": "VxModelAssetObstacle", "id": 30, "name": "Block", "references": {"Collision Shape": 10, "Idle Animation": 14},
     "children": [31, 32, 33, 34, 35, 36]},
    {"class": "VxModelComponentMove", "id": 31, "name": "Move", "attributes": {"Event": "kEventCollision", "Affected asset": "-2"}},
    {"class": "VxModelComponentIsoJump", "id": 32, "name": "Jump", "attributes": {"Event": "kButton-Jump-0"},
     "references": {"Animation": 14}},
    {"class": "VxModelComponentHealth", "id": 33, "name": "Health", "attributes": {"Health": 1}},
    {"class": "VxModelComponentMotor", "id": 34, "name": "Motor", "attributes": {"Linear Velocity": [0, 1], "Event": "kEventCollision",
     "Affected asset": "30"}},
    {"class": "VxModelComponentSlide", "id": 35, "name": "Slide", "attributes": {"Event": "kEventButton"}},
    {"class": "VxModelComponentRotationMapper", "id": 36, "name": "Mapper", "references": {"Animation": 14}},
    {"class": "VxModelAssetObstacle", "id": 40, "name": "Ground", "references": {"Collision Shape": 12, "Idle Animation": 14}},
    {"class": "VxModelScreenScene", "id": 50, "name": "Meadow", "attributes": {"Key": "Meadow", "Gravity": [0, -10]},
     "children": [51]},
    {"class": "VxModelLevelSection", "id": 51, "name": "Field", "attributes": {"Width": 3000, "Start Distance": 0, "End Distance": -1},
     "children": [52, 53, 54, 55]},
    {"class": "VxModelObjectAssetUnit", "id": 52, "name": "Ground", "attributes": {"Position": [600, 100],
     "Object Type": "kPlatformObjectType", "Movement Type": "kMovementLinear", "Collision Type": "kCharacterCollision",
     "Destroy Type": "kDestroyNo"}, "references": {"Asset": 40}},
    {"class": "VxModelObjectAssetCharacter", "id": 53, "name": "Hero", "attributes": {"Position": [300, 200]}, "references": {"Asset": 20}},
    {"class": "VxModelObjectAssetUnit", "id": 54, "name": "Block 1", "attributes": {"Position": [500, 200],
     "Object Type": "kEnemyObjectType", "Movement Type": "kMovementPhysics", "Collision Type": "kCharacterCollision",
     "Destroy Type": "kDestroyNo"}, "references": {"Asset": 30}},
    {"class": "VxModelObjectAssetUnit", "id": 55, "name": "Block 2", "attributes": {"Position": [700, 200],
     "Object Type": "kEnemyObjectType", "Movement Type": "kMovementPhysics", "Collision Type": "kCharacterCollision",
     "Destroy Type": "kDestroyCollision"}, "references": {"Asset": 30}}
  ]
})";

// The game above, packed and loaded as the player loads it.
class VxPackedBehaviourGameTest : public playertest::VxWindowFixture<playertest::VxSettingsFixture> {
protected:
    void SetUp() override
    {
        VxWindowFixture::SetUp();
        // Kept before the game is loaded, so that TearDown can put back the same list whatever
        // loading does to it.
        searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    }
    // The order matters: the navigator lets go of its scenes first, inside a pool so that
    // autoreleased objects go too, and only then are the models cleared that those scenes were
    // built from.
    void TearDown() override
    {
        {
            engine::AutoreleasePool pool;
            VxScreenNavigator::getInstance()->reset();
        }
        VxModelController::getInstance()->clearAllModels();
        installKeyTable({});
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
        // Done after the models are cleared, so the settings are no longer taken from the general
        // settings model of this game.
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxWindowFixture::TearDown();
    }

    // A member and not a local, so the packed files outlast the test body and TearDown.
    testsupport::TempFolder folder;
    std::vector<std::string> searchPaths;
};

} // namespace

TEST_F(VxPackedBehaviourGameTest, ACharacterAndUnitsWithTheSixKindsRunInTheLoadedWorld)
{
    ASSERT_TRUE(testsupport::packAndLoadGame(folder.path(), kGame));
    // Must follow the load, since the general settings model it reads from is part of the game.
    VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
    {
        engine::AutoreleasePool pool;
        // The text is the "Key" of the only screen scene in the game.
        VxScreenNavigator::getInstance()->resetFrom("Meadow");
        ASSERT_NE(VxScreenNavigator::getInstance()->runningScene(), nullptr);
    }
    VxPScreenScene* screen = VxScreenNavigator::getInstance()->screenScene();
    ASSERT_NE(screen, nullptr);
    {
        // As entering the scene does: the first level section is laid.
        engine::AutoreleasePool pool;
        screen->resetWorld();
        screen->update(1.0f / 60.0f);
    }
    std::vector<VxPObject*> carriers;
    for (engine::Node* child : screen->getGameField()->getChildren()) {
        auto* object = dynamic_cast<VxPObject*>(child);
        if (object && object->components().size() == 6)
            carriers.push_back(object);
    }
    // The character has components 21 to 26, and the two blocks share asset 30 with components 31
    // to 36, so three objects have six each. The ground's asset has none and is not counted.
    ASSERT_GE(carriers.size(), 3u) << "the character and both blocks";
    for (VxPObject* object : carriers)
        EXPECT_NE(object->healthComponent(), nullptr);
    VxPInputController* input = screen->inputController();
    // Runs 299 updates, about five seconds. The button goes down at updates 10, 70, 130, 190 and
    // 250 and up 30 updates later, so each press is held for half a second and the last release,
    // at 280, still has updates after it.
    for (int update = 1; update < 300; ++update) {
        engine::AutoreleasePool pool;
        // The source is null here, so unlike in the first test no named control stands behind the
        // press.
        if (update % 60 == 10)
            input->actionPressed(11, nullptr);
        if (update % 60 == 40)
            input->actionReleased(12, nullptr);
        screen->update(1.0f / 60.0f);
    }
    // Compares pointers: after all the updates the navigator must still hold the very screen the
    // test started with, not a replacement.
    EXPECT_EQ(VxScreenNavigator::getInstance()->screenScene(), screen);
}
