/*
 * Plays a 2D world screen inside a test window and checks what it builds, moves, removes and logs.
 * Sections, units, groups and linkers are made as models first; entering the screen then builds
 * the starting stretch from the sections already in the world, so a section added later has to be
 * laid by hand. From there a test advances the screen itself, by whole frames, single fixed steps
 * or passes over the creation queue. The navigator, gameplay settings, random source, score table
 * and object creators are shared by the whole process, so the fixture puts them back around each
 * test.
 */
#include "player/world2d/VxPScreenScene.h"

#include "../VxSettingsFixture.h"
#include "../VxWindowFixture.h"
#include "core/VxModelController.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeRect.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "models/attributes/VxAttributeObject.h"
#include "models/attributes/VxAttributeShape.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelLinker.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/objects/VxModelObjectGroup.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelPolygon.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScreenScene.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxPObjectButton.h"
#include "player/screens/VxPScreenUi.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxScoreTable.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPGameFieldCamera.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAsset.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "player/world2d/VxPObjectGroup.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using engine::Director;
using engine::Vec2;

namespace {

// Looks for an attribute already bound to the model under this name and constructs one on the
// model when there is none, so a test can set a value either way. Callers use the pointer at once
// and do not delete it.
template <typename A>
A* attributeOf(const std::shared_ptr<VxModel>& model, const char* name)
{
    if (A* found = boundAttribute<A>(*model, name)) {
        return found;
    }
    return new A(name, model.get());
}

// Creator for unit models. The type is set by hand because the object is the plain asset class;
// clearing enemies, for one, tells units from power-ups by it. The new object is returned with its
// first reference still held.
VxPObjectAsset* makeUnit(const std::shared_ptr<VxModelObject>& model)
{
    auto* object = new VxPObjectAsset(model);
    object->setObjectType(VxPObject::kTypeUnit);
    return object;
}

// The same for power-up models, with the type that the clearing of enemies passes over.
VxPObjectAsset* makePowerup(const std::shared_ptr<VxModelObject>& model)
{
    auto* object = new VxPObjectAsset(model);
    object->setObjectType(VxPObject::kTypePowerup);
    return object;
}

// A 2D world "Field" played through the screen navigator, with units and
// power-ups as plain asset objects, measured against a 1136 × 640 window.
class VxPScreenSceneTest : public playertest::VxWindowFixture<playertest::VxSettingsFixture> {
protected:
    // Prepares the shared state before any model exists, then makes the "Field" world and one
    // asset that the units have in common.
    void SetUp() override
    {
        VxWindowFixture::SetUp();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxScreenNavigator::getInstance()->reset();
        scoreTable.clear();
        // Registering a creator hands back the one it replaces. Both are kept so that TearDown can
        // restore them, or later tests in the process would go on getting these plain objects.
        m_unitCreator = setAssetObjectCreator(VxModelObjectAssetUnit::staticTypeHash(), &makeUnit);
        m_powerupCreator = setAssetObjectCreator(VxModelObjectAssetPowerup::staticTypeHash(), &makePowerup);
        world = addNewModel<VxModelScreenScene>("Field");
        attributeOf<VxAttributeString>(world, "Key")->setValue("Field", true);
        box = makeModel<VxModelPolygon>();
        // A 20 × 20 shape. It sits on the shared asset, so units made by unit() can get a body
        // without further setup.
        box->setBox(engine::Size(20, 20), Vec2(), true);
        asset = addNewModel<VxModelAsset>("Crate");
        attributeOf<VxAttributeShape>(asset, "Collision Shape")->setValue(box, true);
    }
    // Undoes SetUp in roughly the opposite order. The screen goes first, while the creators and
    // settings it was built with are still in place.
    void TearDown() override
    {
        releaseScreen();
        setAssetObjectCreator(VxModelObjectAssetUnit::staticTypeHash(), m_unitCreator);
        setAssetObjectCreator(VxModelObjectAssetPowerup::staticTypeHash(), m_powerupCreator);
        VxScreenNavigator::getInstance()->reset();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        // An empty source drops a fixed draw that a test may have installed, which would otherwise
        // decide the draws of the next test.
        VxRandom::setSource({});
        scoreTable.clear();
        VxWindowFixture::TearDown();
    }

    // A section of the world with the given width and distances.
    std::shared_ptr<VxModelLevelSection> section(float width, float start = 0.0f, float end = -1.0f)
    {
        auto made = addNewModel<VxModelLevelSection>("Section");
        attributeOf<VxAttributeFloat>(made, "Width")->setValue(width, true);
        attributeOf<VxAttributeFloat>(made, "Start Distance")->setValue(start, true);
        // An end of -1 means no upper limit: such a section is still drawn at a distance of
        // 1,000,000 in the drawing test.
        attributeOf<VxAttributeFloat>(made, "End Distance")->setValue(end, true);
        world->addChild(made, false);
        return made;
    }
    // A unit with a 20 px box body, placed in the section.
    std::shared_ptr<VxModelObjectAssetUnit> unit(const std::shared_ptr<VxModelLevelSection>& owner,
                                                 const Vec2& position)
    {
        auto model = addNewModel<VxModelObjectAssetUnit>("Unit");
        model->setAsset(asset);
        model->setPosition(position);
        // Without an owner the unit stays outside any section. That is how group members,
        // animation children and directly created objects get their models.
        if (owner) {
            owner->addChild(model, false);
        }
        return model;
    }

    // Builds the world screen and enters it, as the navigator does.
    // With an interface screen name, the navigator's stack shows that screen
    // over the world.
    VxPScreenScene* enter(const std::string& interfaceScreen = "")
    {
        // Objects autoreleased while the screen is built and entered are let go when this pool
        // ends, on return from enter().
        engine::AutoreleasePool pool;
        VxScreenNavigator::getInstance()->resetFrom("Field");
        if (!interfaceScreen.empty()) {
            VxScreenNavigator::getInstance()->reset();
            VxScreenNavigator::getInstance()->setWorldName("Field");
        }
        screen = VxPScreenScene::create();
        // On failure the member stays null, so the later releaseScreen() has nothing to undo.
        if (screen == nullptr) {
            return nullptr;
        }
        // The fixture's own reference. Without it the screen from create() would go with the pool
        // at the end of this function; releaseScreen() gives the reference back.
        screen->retain();
        screen->onEnter();
        return screen;
    }
    // Leaves and releases the entered screen. The pointer is cleared afterwards, so TearDown's
    // call does nothing when a test has already released the screen itself.
    void releaseScreen()
    {
        if (screen != nullptr) {
            engine::AutoreleasePool pool;
            // Leaving comes before the release, as the counterpart of onEnter(), while the
            // reference still keeps the screen alive.
            screen->onExit();
            screen->release();
            screen = nullptr;
        }
    }

    // A player character registered with the world's input controller.
    VxPObjectAssetCharacter* character(const Vec2& position)
    {
        // The model gets no asset, and the character is not put into the game field; the reset
        // test adds it there itself.
        auto* hero = new VxPObjectAssetCharacter(makeModel<VxModelObjectAssetCharacter>("Hero"));
        hero->setPosition(position);
        screen->inputController()->addCharacter(hero);
        // The controller keeps the character from here on, so the returned pointer is borrowed and
        // lasts as long as the controller holds it.
        hero->release();
        return hero;
    }

    // Collects the direct children of the game field that are world objects. Deeper nodes are left
    // out, such as a button inside its menu, and the pointers are borrowed, so a test that looks
    // at an object after its removal has to retain it first.
    std::vector<VxPObject*> fieldObjects() const
    {
        std::vector<VxPObject*> objects;
        for (engine::Node* child : screen->getGameField()->getChildren()) {
            if (auto* object = dynamic_cast<VxPObject*>(child)) {
                objects.push_back(object);
            }
        }
        return objects;
    }

    // The creators that were registered before SetUp, held for TearDown.
    VxAssetObjectCreator m_unitCreator = nullptr;
    VxAssetObjectCreator m_powerupCreator = nullptr;
    std::shared_ptr<VxModelScreenScene> world;
    std::shared_ptr<VxModelPolygon> box;
    std::shared_ptr<VxModelAsset> asset;
    // Null outside enter() and releaseScreen(); in between it holds one reference.
    VxPScreenScene* screen = nullptr;
};

} // namespace

TEST_F(VxPScreenSceneTest, BuildsThePhysicsWorldTheCameraUnderThePivotAndLaysTheFirstSection)
{
    auto first = section(500.0f);
    unit(first, Vec2(100, 100));
    ASSERT_NE(enter(), nullptr);

    EXPECT_EQ(screen->getModel(), world);
    ASSERT_NE(screen->physicsWorld(), nullptr);
    // The shared controller and the screen's own are one object while the world is entered, which
    // lets code without a screen at hand reach the characters.
    EXPECT_EQ(VxPInputController::getInstance(), screen->inputController());
    // The game field's origin is the window's lower-left corner.
    ASSERT_NE(screen->getGameField()->getParent(), nullptr);
    // One node lies between the field and the pivot. The pivot sits in the middle of the window,
    // 1136 / 2 = 568 and 640 / 2 = 320, so the node between has to make up for that offset to keep
    // the field's origin in the corner.
    EXPECT_EQ(screen->getGameField()->getParent()->getParent(), screen->pivotNode());
    EXPECT_EQ(screen->pivotNode()->getPosition(), Vec2(568, 320));
    EXPECT_EQ(screen->flashSprite()->getOpacity(), 0);
    EXPECT_EQ(screen->getUiScreen(), nullptr);

    // The first section is the start section: its object is built and has a
    // body, and the navigator's destination is that section.
    EXPECT_EQ(VxScreenNavigator::getInstance()->destinationSceneId(), first->id());
    const std::vector<VxPObject*> objects = fieldObjects();
    ASSERT_FALSE(objects.empty());
    EXPECT_NE(objects.front()->getBody(), nullptr);
    // Entering already works the queue off, so the first section is complete before any frame is
    // played.
    EXPECT_TRUE(screen->creationQueue().empty());
    EXPECT_GE(screen->laidLength(), 500.0f);
}

TEST_F(VxPScreenSceneTest, AFrameTakesOnePhysicsStepWhateverItsLength)
{
    ASSERT_NE(enter(), nullptr);
    // A scale of 2 makes the step 2/60 s, so the travel also shows that the scale is applied.
    VxPGameplaySettings::getInstance()->setSimulationTimeScale(2.0f);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // With no gravity and no damping the velocity stays constant, and the travel depends on the
    // step alone.
    def.gravityScale = 0.0f;
    def.linearVelocity.Set(6.0f, 0.0f);
    b2Body* body = screen->physicsWorld()->CreateBody(&def);

    // The second frame is 30 times longer than the first. Were the frame time used, or several
    // steps taken to catch up, the body would go further than 0.2 m.
    for (const float dt : {1.0f / 60.0f, 0.5f}) {
        const float before = body->GetPosition().x;
        screen->update(dt);
        // 6 m/s over 2/60 s.
        EXPECT_NEAR(body->GetPosition().x - before, 0.2f, 1e-4f) << dt;
    }
}

TEST_F(VxPScreenSceneTest, AfterTheLastCharacterDiesTheSpeedFallsToZeroAndTheCountdownEndsInGameOver)
{
    ASSERT_NE(enter(), nullptr);
    VxPGameplaySettings* gameplay = VxPGameplaySettings::getInstance();
    // The speed starts at 0.25, below the minimum of 1, and has no increase of its own. The first
    // frame lifts it to 1, and later changes can come from the drop alone.
    gameplay->setGameSpeedMin(1.0f);
    gameplay->setGameSpeedMax(10.0f);
    gameplay->setGameSpeed(0.25f);
    gameplay->setGameSpeedIncrease(0.0f);
    VxPObjectAssetCharacter* hero = character(Vec2(100, 100));
    // No character asset model is selectable: the countdown is 1 s.
    EXPECT_FLOAT_EQ(screen->gameOverCountdown(), 1.0f);

    screen->update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(gameplay->gameSpeed(), 1.0f);
    EXPECT_EQ(screen->speedDrop(), 0.0f);

    // The only character is now dying, so none is left alive. This frame sets the drop to 0.1 and
    // takes its 0.25 s off the countdown, but the speed is not lowered yet.
    hero->setState(VxPObject::kStateDying);
    screen->update(0.25f);
    EXPECT_FLOAT_EQ(screen->speedDrop(), 0.1f);
    EXPECT_FLOAT_EQ(screen->gameOverCountdown(), 0.75f);
    // The drop starts with the next fixed step and goes below the minimum.
    const float speeds[] = {0.9f, 0.8f, 0.7f, 0.6f};
    // The countdown stands at 0.75 and loses 0.25 a frame: 0.5, 0.25, 0. The game is still not
    // over when the fourth pass begins, with the countdown at 0; that fourth frame ends it.
    for (const float expected : speeds) {
        EXPECT_FALSE(screen->isGameOver());
        screen->update(0.25f);
        EXPECT_NEAR(gameplay->gameSpeed(), expected, 1e-5f);
    }
    EXPECT_TRUE(screen->isGameOver());
    // From 0.6 six steps of 0.1 are enough to stop. The other four show that the speed is held at
    // exactly 0 and does not turn negative.
    for (int i = 0; i < 10; ++i) {
        screen->fixedStep(1.0f / 60.0f);
    }
    EXPECT_EQ(gameplay->gameSpeed(), 0.0f);
}

TEST_F(VxPScreenSceneTest, DistanceCountsOnlyNewGroundBeyondTheFarthestPoint)
{
    ASSERT_NE(enter(), nullptr);
    VxPObjectAssetCharacter* hero = character(Vec2(0, 0));
    VxScoreEntry& global = scoresFor("");
    // The position the character is put at, and the running total of the record after that frame.
    struct Step {
        float x;
        float expected;
    };
    // Back adds nothing; forward again only past the mark. The record is the
    // game-wide one: it gets each gain twice.
    // The pre-roll has already set the mark at the tracked centre (0, 0).
    EXPECT_EQ(screen->lastDistance(), 0.0f);
    // Going to 50 gains 50, counted twice: 100. At 20 and 40 the mark of 50 is not passed, so
    // nothing is added. At 70 the gain is 20, again twice: 140.
    const Step steps[] = {{0, 0}, {50, 100}, {20, 100}, {40, 100}, {70, 140}};
    for (const Step& step : steps) {
        hero->setPosition(step.x, 0.0f);
        screen->update(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(global.distance.current, step.expected) << step.x;
    }
    // The mark itself is the plain position and is not doubled.
    EXPECT_FLOAT_EQ(screen->lastDistance(), 70.0f);
}

TEST_F(VxPScreenSceneTest, TheMagnetPullsNearPowerupsWithBodiesOnly)
{
    ASSERT_NE(enter(), nullptr);
    character(Vec2(0, 0));
    // One frame lets the controller settle the tracked position, which is then read as the centre
    // that the power-ups are placed around.
    screen->update(1.0f / 60.0f);
    const Vec2 centre = screen->inputController()->trackedPosition();
    // Creates a power-up to the right of the centre, with no section. For the bodiless one,
    // cleanup() takes the body away while the object stays in the field.
    auto powerupAt = [this, centre](float distance, bool withBody) {
        auto model = makeModel<VxModelObjectAssetPowerup>("Pull");
        model->setAsset(asset);
        model->setPosition(centre + Vec2(distance, 0));
        VxPObjectAsset* object = screen->createObjectFromModel(model, nullptr, centre + Vec2(distance, 0), 0.0f);
        if (!withBody) {
            object->cleanup();
        }
        return object;
    };
    // 200 px lies within the magnet's reach and 400 px outside it. The third stands at the near
    // distance too, so the missing body is the one thing that keeps it still.
    VxPObjectAsset* near = powerupAt(200, true);
    VxPObjectAsset* far = powerupAt(400, true);
    VxPObjectAsset* bodiless = powerupAt(200, false);
    ASSERT_NE(near->getBody(), nullptr);
    screen->setMagnet(true);
    // A single step, since another would pull again. Body positions are in metres at 0.05 per
    // pixel, so they are divided by 0.05 below: 175 px from the centre is 8.75 m.
    screen->fixedStep(1.0f / 60.0f);
    // 1 - (1 - 0.5)^3 = 0.875 of 200 px.
    EXPECT_NEAR(near->getBody()->GetPosition().x / 0.05f - centre.x, 175.0f, 0.01f);
    EXPECT_NEAR(far->getBody()->GetPosition().x / 0.05f - centre.x, 400.0f, 0.01f);
    // With no body to move, the node's own position is compared, and it must be exactly where it
    // was placed.
    EXPECT_EQ(bodiless->getPosition(), centre + Vec2(200, 0));
}

TEST_F(VxPScreenSceneTest, ResetRemovesEveryObjectAndStartsTheProgressAt1400)
{
    auto first = section(300.0f);
    unit(first, Vec2(10, 10));
    ASSERT_NE(enter(), nullptr);
    VxPObject* before = fieldObjects().front();
    // Keeps the object readable after the reset has taken it out of the field; released at the end
    // of the test.
    before->retain();
    character(Vec2(0, 0));
    // The reset empties the controller's list, which holds the character, so an extra reference is
    // needed to look at it afterwards.
    screen->inputController()->characters().front()->retain();
    VxPObjectAsset* hero = screen->inputController()->characters().front();
    // Puts the character in the field as well, so the reset has to remove it from both places.
    screen->getGameField()->addChild(hero);

    screen->resetWorld();
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(before->state(), VxPObject::kStateRemoved);
    EXPECT_EQ(before->getBody(), nullptr);
    EXPECT_EQ(hero->getParent(), nullptr);
    EXPECT_TRUE(screen->inputController()->characters().empty());
    // The pre-roll starts at 1400 and lays 300 px sections until it is
    // reached.
    EXPECT_GE(screen->progress(), 1400.0f);
    EXPECT_GE(screen->laidLength(), screen->progress());
    before->release();
    hero->release();
}

TEST_F(VxPScreenSceneTest, ASectionOf45IsBuiltOverThreeFramesAndStartsMovingTogether)
{
    ASSERT_NE(enter(), nullptr);
    // Added after entering, so the section has not been laid by the pre-roll and the counts below
    // begin with its first object.
    auto longSection = section(100.0f);
    for (int i = 0; i < 45; ++i) {
        unit(longSection, Vec2(static_cast<float>(i), 0.0f));
    }
    const std::size_t before = fieldObjects().size();
    // Laying gives back the section's width and records where it was laid. The objects themselves
    // are not built here but by the queue passes that follow.
    EXPECT_FLOAT_EQ(screen->addLevelSection(longSection, 2000.0f), 100.0f);
    EXPECT_FLOAT_EQ(longSection->layDistance(), 2000.0f);
    // Running totals, not amounts per frame: a pass builds at most 20 objects, so 45 take 20, 20
    // and 5.
    const std::size_t expected[] = {20, 40, 45};
    for (int frame = 0; frame < 3; ++frame) {
        const bool finished = screen->updateCreationQueue();
        EXPECT_EQ(finished, frame == 2);
        EXPECT_EQ(fieldObjects().size() - before, expected[frame]);
        // While a part is missing, the objects already built must stay still, or the early ones
        // would drift away from those still to come.
        if (!finished) {
            for (VxPObject* object : fieldObjects()) {
                if (object->getModel()->parent() == longSection) {
                    EXPECT_FALSE(object->isMovable());
                }
            }
        }
    }
    int built = 0;
    for (VxPObject* object : fieldObjects()) {
        // The units stand at 0 to 44 within the section, so their field positions run from 2000 to
        // 2044 and this bound picks them out.
        if (object->getPositionX() >= 2000.0f) {
            EXPECT_TRUE(object->isMovable());
            ++built;
        }
    }
    EXPECT_EQ(built, 45);
    // An empty queue counts as finished.
    EXPECT_TRUE(screen->updateCreationQueue());
}

TEST_F(VxPScreenSceneTest, ASectionsButtonIsOneOfItsObjectsPlacedOnItsEdgeInTheSection)
{
    ASSERT_NE(enter(), nullptr);
    // The button first, then 20 units: the first frame builds it and 19 units.
    auto withButton = section(100.0f);
    auto buttonModel = addNewModel<VxModelObjectButton>("Jump");
    buttonModel->setPosition(Vec2(100.0f, 100.0f));
    attributeOf<VxAttributeBool>(buttonModel, "Stick To Edge")->setValue(true, true);
    withButton->addChild(buttonModel, false);
    // Together with the button this makes 21 objects, one more than a pass builds. That keeps the
    // queue entry, and its list of created objects, open for inspection.
    for (int i = 0; i < 20; ++i) {
        unit(withButton, Vec2(static_cast<float>(i), 0.0f));
    }
    // The position on the edge must differ from the designed one; if the two were equal, the check
    // further down could not tell whether the button was moved to the edge.
    const Vec2 onEdge = buttonModel->stickToEdgePosition(0.0f, 0);
    ASSERT_NE(onEdge, buttonModel->positionAt(0.0f, 0)) << "the window shows the edges apart from the design";

    // Holds the autoreleased references of the button, so that they can be dropped on purpose
    // before its count is read.
    engine::AutoreleasePool pool;
    screen->addLevelSection(withButton, 2000.0f);
    EXPECT_FALSE(screen->updateCreationQueue());
    ASSERT_EQ(screen->creationQueue().size(), 1u);
    // A reference into the queue entry, so it is used before the next pass finishes that entry.
    // The button's pointer is taken out of it and outlives it through the menu.
    const std::vector<engine::Node*>& created = screen->creationQueue().front().createdObjects;
    ASSERT_EQ(created.size(), 20u);
    auto* button = dynamic_cast<VxPObjectButton*>(created.front());
    ASSERT_NE(button, nullptr);
    // The edge position is worked out for the section at distance 0 and then shifted by the 2000
    // at which it is laid.
    EXPECT_EQ(button->getPosition(), onEdge + Vec2(2000.0f, 0.0f));
    EXPECT_EQ(button->getParent()->getParent(), screen->getGameField());
    EXPECT_TRUE(screen->updateCreationQueue());
    // Drains the pending releases first; otherwise they would still show up in the reference
    // count.
    pool.clear();
    EXPECT_EQ(button->getReferenceCount(), 1u) << "held by its menu alone";
}

TEST_F(VxPScreenSceneTest, ASectionsGroupIsBuiltWithItsVisibleMembersAndSortsThemAtEachStep)
{
    ASSERT_NE(enter(), nullptr);
    auto grouped = section(100.0f);
    auto groupModel = addNewModel<VxModelObjectGroup>("Group");
    attributeOf<VxAttributeBool>(groupModel, "Auto Depth Sorting")->setValue(true, true);
    attributeOf<VxAttributeStringList>(groupModel, "Sort Direction")->setValue("gAxisX", true);
    attributeOf<VxAttributeStringList>(groupModel, "Sort Order")->setValue("gSortAsc", true);
    grouped->addChild(groupModel, false);
    const float ys[] = {100.0f, 50.0f, 200.0f, 300.0f};
    std::vector<std::shared_ptr<VxModelObjectAssetUnit>> memberModels;
    for (int i = 0; i < 4; ++i) {
        // The members belong to the group and have no section as parent; building the group has to
        // bring them along.
        auto member = unit(nullptr, Vec2(10.0f * static_cast<float>(i), ys[i]));
        // Gives 5, 7, 9 and 11. The gaps make the z orders from the models distinguishable from
        // the consecutive ones that sorting hands out.
        member->setZDepth(5 + 2 * i);
        groupModel->addChild(member, false);
        memberModels.push_back(member);
    }
    attributeOf<VxAttributeBool>(memberModels[3], "Hidden")->setValue(true, true);

    screen->addLevelSection(grouped, 2000.0f);
    EXPECT_TRUE(screen->updateCreationQueue());
    VxPObjectGroup* group = nullptr;
    // One slot for each visible member, null until it is found. The fourth model is hidden, so an
    // index of 3 fails the assertion before it could write past the end.
    std::vector<VxPObject*> members(3, nullptr);
    // The group and its members are both found here, so the members are children of the field and
    // not of the group's node.
    for (VxPObject* object : fieldObjects()) {
        if (object->getModel() == groupModel) {
            group = dynamic_cast<VxPObjectGroup*>(object);
        }
        for (std::size_t i = 0; i < memberModels.size(); ++i) {
            if (object->getModel() == memberModels[i]) {
                ASSERT_LT(i, 3u) << "a hidden member is built";
                members[i] = object;
            }
        }
    }
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->gameField(), screen->getGameField());
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(members[i], nullptr);
        EXPECT_EQ(members[i]->getPosition(), Vec2(2000.0f + 10.0f * static_cast<float>(i), ys[i]));
        EXPECT_EQ(members[i]->getLocalZOrder(), 5 + 2 * static_cast<int>(i));
        EXPECT_NE(members[i]->getBody(), nullptr);
    }

    // Up to now the members have their models' z orders; sorting happens in the step.
    screen->fixedStep(1.0f / 60.0f);
    // The step sorts by height and numbers from the back: y 200 gets 5, y 100 gets 6 and y 50 gets
    // 7. What stands lower is drawn in front, and the x positions 2000, 2010 and 2020 play no
    // part.
    EXPECT_EQ(members[0]->getLocalZOrder(), 6);
    EXPECT_EQ(members[1]->getLocalZOrder(), 7);
    EXPECT_EQ(members[2]->getLocalZOrder(), 5);
}

TEST_F(VxPScreenSceneTest, NextSectionIsDrawnAmongTheAllowedOnes)
{
    auto start = section(100.0f);
    attributeOf<VxAttributeBool>(start, "Init Section")->setValue(true, true);
    auto open = section(100.0f, 1000.0f, -1.0f);
    auto closed = section(100.0f, 0.0f, 500.0f);
    // Its range of one pixel is far from every distance tried below, so whenever it turns up it is
    // because of "Solo".
    auto solo = section(100.0f, 90000.0f, 90001.0f);
    attributeOf<VxAttributeBool>(solo, "Solo")->setValue(true, true);
    auto muted = section(100.0f, 0.0f, -1.0f);
    attributeOf<VxAttributeBool>(muted, "Muted")->setValue(true, true);
    ASSERT_NE(enter(), nullptr);
    // The pre-roll has already drawn sections and may have left cooldowns on them; these three
    // must be free for the first draw.
    for (const auto& each : {open, closed, solo}) {
        each->setRemainingCooldown(0);
    }

    struct Case {
        float distance;
        std::vector<std::shared_ptr<VxModelLevelSection>> candidates;
    };
    // Distance 100 lies inside 0 to 500, 999 falls between both ranges, and 1000 shows that the
    // start distance itself counts as inside. The solo section is a candidate throughout; the
    // start section and the muted one are in no list.
    const Case cases[] = {
        {100.0f, {closed, solo}},
        {999.0f, {solo}},
        {1000.0f, {open, solo}},
        {1.0e6f, {open, solo}},
    };
    for (const Case& c : cases) {
        for (std::size_t draw = 0; draw < c.candidates.size(); ++draw) {
            // The source returns the same number for every draw, which picks the candidate at that
            // index. Walking through the indexes thus checks both the candidates and their order.
            VxRandom::setSource([draw] { return static_cast<int>(draw); });
            std::shared_ptr<VxModelLevelSection> next = screen->nextLevelSection(c.distance);
            EXPECT_EQ(next, c.candidates[draw]) << c.distance << " draw " << draw;
            // A drawn section may now be on cooldown, which would take it out of the list for the
            // next index.
            if (next) {
                next->setRemainingCooldown(0);
            }
        }
    }
}

TEST_F(VxPScreenSceneTest, PlayCooldownWaitsForItsDecrements)
{
    auto start = section(100.0f);
    attributeOf<VxAttributeBool>(start, "Init Section")->setValue(true, true);
    auto only = section(100.0f, 0.0f, -1.0f);
    attributeOf<VxAttributeFloat>(only, "Play Cooldown")->setValue(2.0f, true);
    // Too far away at distance 0 to be drawn. It serves to count the retries through its own
    // cooldown.
    auto other = section(100.0f, 5000.0f, -1.0f);
    ASSERT_NE(enter(), nullptr);
    // Cooldowns left by the pre-roll are overwritten, so the numbers below start from 0 and 5.
    only->setRemainingCooldown(0);
    other->setRemainingCooldown(5);

    EXPECT_EQ(screen->nextLevelSection(0.0f), only);
    // Being drawn sets the cooldown to the section's "Play Cooldown".
    EXPECT_EQ(only->remainingCooldown(), 2);
    // No candidate: every cooldown falls by one per retry, and "only" is
    // drawn again after the second.
    EXPECT_EQ(screen->nextLevelSection(0.0f), only);
    // Two retries take this one from 5 to 3. In the same time the other goes from 2 to 0, is
    // drawn, and is set back to 2.
    EXPECT_EQ(other->remainingCooldown(), 3);
    EXPECT_EQ(only->remainingCooldown(), 2);
}

TEST_F(VxPScreenSceneTest, WithoutSectionsNothingIsLaidAndThePreRollStopsAfterOneFrame)
{
    testing::internal::CaptureStderr();
    // With nothing to lay, the laid length can never catch up with the progress. The pre-roll
    // needs another reason to stop, or this call would not return.
    ASSERT_NE(enter(), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(screen->laidLength(), 0.0f);
    EXPECT_EQ(screen->nextLevelSection(0.0f), nullptr);
    EXPECT_EQ(log.find("add level section"), std::string::npos);
    // The pass over the queue is logged even though no section was laid. The text has to match the
    // logged one letter for letter.
    EXPECT_NE(log.find("updaing object creation queue"), std::string::npos);
}

TEST_F(VxPScreenSceneTest, ALinkerJoinsItsObjectsWithAMotorThatButtonsTurn)
{
    // Wide enough to reach past 1400, where the pre-roll begins, so this one section is enough and
    // its two linkers are built a single time.
    auto first = section(2000.0f);
    auto a = unit(first, Vec2(100, 100));
    auto b = unit(first, Vec2(140, 100));
    auto c = unit(first, Vec2(300, 100));
    auto d = unit(first, Vec2(340, 100));
    auto driven = addNewModel<VxModelLinker>("Driven");
    attributeOf<VxAttributeObject>(driven, "Object A")->setValue(a, true);
    attributeOf<VxAttributeObject>(driven, "Object B")->setValue(b, true);
    // Marks the joint as turned by buttons, which is what puts it among the controller's motors.
    // The other linker lacks it and has a speed of its own.
    attributeOf<VxAttributeBool>(driven, "Button Activated")->setValue(true, true);
    attributeOf<VxAttributeFloat>(driven, "Torque")->setValue(50.0f, true);
    first->addChild(driven, false);
    auto spinning = addNewModel<VxModelLinker>("Spinning");
    attributeOf<VxAttributeObject>(spinning, "Object A")->setValue(c, true);
    attributeOf<VxAttributeObject>(spinning, "Object B")->setValue(d, true);
    attributeOf<VxAttributeFloat>(spinning, "Speed")->setValue(3.0f, true);
    first->addChild(spinning, false);
    testing::internal::CaptureStderr();
    ASSERT_NE(enter(), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();

    // The motor sits at the position of "Object B", here (140, 100).
    EXPECT_NE(log.find("Created motor at: 140.000000 100.000000"), std::string::npos);
    ASSERT_EQ(screen->inputController()->motors().size(), 1u);
    // The joint belongs to the physics world; the controller's entry merely points to it.
    b2RevoluteJoint* motor = screen->inputController()->motors().front().joint;
    EXPECT_TRUE(motor->IsMotorEnabled());
    EXPECT_FLOAT_EQ(motor->GetMaxMotorTorque(), 50.0f);
    int joints = 0;
    // Box2D keeps its joints in a linked list, so the walk meets both. The cast below relies on
    // linkers making revolute joints.
    for (b2Joint* joint = screen->physicsWorld()->GetJointList(); joint; joint = joint->GetNext()) {
        ++joints;
        if (joint != motor) {
            auto* revolute = static_cast<b2RevoluteJoint*>(joint);
            EXPECT_TRUE(revolute->IsMotorEnabled());
            // The sign is turned round: Box2D counts counter-clockwise as positive, so a model
            // speed of 3 turns clockwise.
            EXPECT_FLOAT_EQ(revolute->GetMotorSpeed(), -3.0f);
        }
    }
    EXPECT_EQ(joints, 2);
}

TEST_F(VxPScreenSceneTest, ACheckpointRecordAtTheOriginRestoresNothing)
{
    section(500.0f);
    VxPSettingsController::getInstance();
    // The record is looked up without an argument, through the navigator's world name, so the name
    // has to be set first.
    VxScreenNavigator::getInstance()->setWorldName("Field");
    VxCameraState* record = VxPSettingsController::checkpointForWorld();
    ASSERT_NE(record, nullptr);
    // The camera and the distance are filled in but the character position is left alone. These
    // two by themselves must not start a restore.
    record->cameraPosition = Vec2(-300, 0);
    record->distance = 800.0f;
    testing::internal::CaptureStderr();
    ASSERT_NE(enter(), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    // Looking for an absent text would also succeed if the wording were different; the next test
    // finds the same words when a restore does happen.
    EXPECT_EQ(log.find("Restore Camera Positon"), std::string::npos);
}

TEST_F(VxPScreenSceneTest, ARestoreLaysTheSectionBeforeAndItsOwnAndMovesTheCamera)
{
    auto first = section(500.0f);
    attributeOf<VxAttributeBool>(first, "Init Section")->setValue(true, true);
    auto next = section(500.0f, 0.0f, -1.0f);
    // Standing at 0 within its section, the unit's field position is the distance at which the
    // section was laid.
    unit(next, Vec2(0, 0));
    // A frame wide enough that the camera never corrects.
    attributeOf<VxAttributeRect>(world, "Object Frame Rect")->value() = engine::Rect(-10, -10, 20, 20);
    VxPSettingsController::getInstance();
    VxScreenNavigator::getInstance()->setWorldName("Field");
    VxCameraState* record = VxPSettingsController::checkpointForWorld();
    ASSERT_NE(record, nullptr);
    // A character position away from the origin is what makes this record count as a checkpoint.
    record->characterPosition = Vec2(2000, 100);
    // The length of (-300, -400) is 500, the camera distance that is added to the progress at the
    // end.
    record->cameraPosition = Vec2(-300, -400);
    record->distance = 2000.0f;
    record->sectionId = static_cast<std::int32_t>(next->id());
    testing::internal::CaptureStderr();
    ASSERT_NE(enter(), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Restore Camera Positon: -300.000000 -400.000000"), std::string::npos);
    // Laid before and at the checkpoint: 1500 and 2000.
    EXPECT_NE(log.find("add level section: " + std::to_string(next->id())), std::string::npos);
    // The sections are 500 wide, so the one before the checkpoint starts at 2000 - 500 = 1500.
    // Only "next" holds a unit, so an object there means that this section was laid twice.
    bool at1500 = false;
    bool at2000 = false;
    for (VxPObject* object : fieldObjects()) {
        // Exact comparison works because both distances are whole numbers that a float holds
        // without rounding.
        at1500 = at1500 || object->getPositionX() == 1500.0f;
        at2000 = at2000 || object->getPositionX() == 2000.0f;
    }
    EXPECT_TRUE(at1500);
    EXPECT_TRUE(at2000);
    // 1400 + 500 of camera distance, then the pre-roll.
    EXPECT_GE(screen->progress(), 1900.0f);
}

TEST_F(VxPScreenSceneTest, TheNextCheckpointSearchEndsSilentlyWithoutSectionsThatHoldObjects)
{
    // A section without objects offers the search no place to stop, so the call also has to end by
    // itself.
    section(500.0f);
    ASSERT_NE(enter(), nullptr);
    testing::internal::CaptureStderr();
    screen->nextCheckpoint();
    const std::string log = testing::internal::GetCapturedStderr();
    // The search is case-sensitive, hence both spellings.
    EXPECT_EQ(log.find("checkpoint"), std::string::npos);
    EXPECT_EQ(log.find("Checkpoint"), std::string::npos);
}

TEST_F(VxPScreenSceneTest, CreatingAndDestroyingAFullWorldManyTimesLeavesNothingBehind)
{
    auto first = section(600.0f);
    auto more = section(600.0f, 0.0f, -1.0f);
    // 30 units a section are more than one pass of 20 builds, which matters for the release at the
    // end of a round.
    for (int i = 0; i < 30; ++i) {
        unit(first, Vec2(static_cast<float>(20 * i), 50.0f));
        unit(more, Vec2(static_cast<float>(20 * i), 80.0f));
    }
    for (int round = 0; round < 100; ++round) {
        ASSERT_NE(enter(), nullptr);
        character(Vec2(50, 50));
        VxPObject* source = fieldObjects().front();
        // The cast holds because the field's objects here are units, which makeUnit creates as
        // this class. No frame follows the request before the screen is released.
        screen->queueSpawn(static_cast<VxPObjectAsset*>(source), nullptr, Vec2(10, 10), 0.0f);
        screen->addLevelSection(more, 5000.0f);
        // A single pass builds 20 of the 30 units, so the screen is released with a section half
        // built.
        screen->updateCreationQueue();
        // Odd rounds drop the shared controller before the screen, even rounds leave it to the
        // screen, so both orders of destruction are run.
        if (round % 2 == 1) {
            // Another owner drops the current controller: the world's own
            // lives on until the world goes.
            VxPInputController::destroyInstance();
            EXPECT_EQ(VxPInputController::currentInstance(), nullptr);
            EXPECT_EQ(screen->inputController()->characters().size(), 1u);
        }
        // enter() overwrites the pointer without releasing the former screen, so each round has to
        // give its own back.
        releaseScreen();
    }
}

TEST_F(VxPScreenSceneTest, AnObjectGoesOnceItLiesWhollyBeyondAnEnabledEdge)
{
    ASSERT_NE(enter(), nullptr);
    VxPGameplaySettings* gameplay = VxPGameplaySettings::getInstance();
    // The window is 1136 × 640 and the field at the origin; an object's box
    // is 100 × 100 around its position.
    struct Case {
        float back;
        float sides;
        Vec2 position;
        bool removed;
    };
    // With 50 px to either side, the object at x -400 ends at -350, past -300, while the one at
    // -250 reaches -200 and stays. At y 900 the lower side is 850, above 640 + 200 = 840; at y
    // -260 the upper side is -210, below -200. A threshold of -1 switches its edge off.
    const Case cases[] = {
        {300.0f, 200.0f, Vec2(-400, 320), true},  // wholly behind the back edge at -300
        {300.0f, 200.0f, Vec2(-250, 320), false}, // still reaching over it
        {-1.0f, 200.0f, Vec2(-400, 320), false},  // back edge disabled
        {300.0f, 200.0f, Vec2(568, 900), true},   // wholly above the top edge at 840
        {300.0f, 200.0f, Vec2(568, -260), true},  // wholly below the bottom edge at -200
        {300.0f, -1.0f, Vec2(568, 900), false},   // side edges disabled
        {300.0f, 200.0f, Vec2(3000, 320), false}, // ahead: never removed
    };
    for (const Case& c : cases) {
        gameplay->setBackDeletionThreshold(c.back);
        gameplay->setSidesDeletionThreshold(c.sides);
        VxPObjectAsset* object = screen->createObjectFromModel(unit(nullptr, c.position), nullptr, c.position, 0.0f);
        ASSERT_NE(object, nullptr);
        // Called directly on the one object, so no frame moves it or the camera before it is
        // judged.
        screen->removeIfBehind(object);
        EXPECT_EQ(object->state() == VxPObject::kStateRemoved, c.removed) << c.position.x << ", " << c.position.y;
    }
    // Turned by the gameplay angle: at 90 the back edge is the top one.
    gameplay->setBackDeletionThreshold(300.0f);
    // The side threshold of 200 from the last case still applies, but at x 568 the object is in
    // the middle between left and right. Its lower side, at 1250, is far above the window's 640
    // plus 300, so the back edge removes it.
    gameplay->setGameplayAngleDirection(90.0f);
    VxPObjectAsset* above =
        screen->createObjectFromModel(unit(nullptr, Vec2(568, 1300)), nullptr, Vec2(568, 1300), 0.0f);
    screen->removeIfBehind(above);
    EXPECT_EQ(above->state(), VxPObject::kStateRemoved);
}

TEST_F(VxPScreenSceneTest, AnAnimationsWorldObjectsJoinTheRunningWorldWithBodies)
{
    auto animation = makeModel<VxModelAnimation>("Spin");
    animation->addChild(unit(nullptr, Vec2(10, 0)), true);
    // The animation object is reference counted, so the deleter releases it instead of deleting
    // it.
    auto outside = std::unique_ptr<VxPAnimationObject, void (*)(VxPAnimationObject*)>(
        new VxPAnimationObject(animation, nullptr, true), [](VxPAnimationObject* a) { a->release(); });
    auto* loose = dynamic_cast<VxPObject*>(outside->nodeAt(0));
    ASSERT_NE(loose, nullptr);
    // The unit's asset has a shape, so the missing body comes from there being no running world at
    // this point.
    EXPECT_EQ(loose->gameField(), nullptr);
    EXPECT_EQ(loose->getBody(), nullptr);

    engine::AutoreleasePool pool;
    // The world is run through the navigator and not through enter(), because the animation object
    // is given no screen and has to find the running one.
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    navigator->resetFrom("Field");
    ASSERT_NE(navigator->runningScene(), nullptr);
    VxPScreenScene* running = navigator->screenScene();
    ASSERT_NE(running, nullptr);
    auto* inside = new VxPAnimationObject(animation, nullptr, true);
    auto* joined = dynamic_cast<VxPObject*>(inside->nodeAt(0));
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->gameField(), running->getGameField());
    ASSERT_NE(joined->getBody(), nullptr);
    // The animation goes while its world still exists, since the member's body lives in that
    // world's physics.
    inside->release();
    navigator->reset();
}

TEST_F(VxPScreenSceneTest, WithoutALiveCharacterTheInterfaceControlsStayDisabled)
{
    ASSERT_NE(enter("VxPScreenStart"), nullptr);
    ASSERT_NE(screen->getUiScreen(), nullptr);
    // A high z order keeps the interface above the rest of the screen.
    EXPECT_EQ(screen->getUiScreen()->getLocalZOrder(), 10000);
    VxPObjectAssetCharacter* hero = character(Vec2(0, 0));
    screen->update(1.0f / 60.0f);
    EXPECT_TRUE(screen->getUiScreen()->controlsEnabled());
    hero->setState(VxPObject::kStateDying);
    // The controls are switched on again before each frame, so the screen must switch them off
    // every time and not just once at the death. Three frames take 0.05 s, well within the
    // countdown of 1 s.
    for (int frame = 0; frame < 3; ++frame) {
        screen->getUiScreen()->setControlsEnabled(true);
        screen->update(1.0f / 60.0f);
        EXPECT_FALSE(screen->getUiScreen()->controlsEnabled());
    }
}

TEST_F(VxPScreenSceneTest, ClearingEnemiesKillsOnlyActiveVisibleCollisionDestroyedEnemyUnitsAtAnyDepth)
{
    ASSERT_NE(enter(), nullptr);
    // The first two rows die and differ only in depth. Each of the others changes a single field
    // of the first row, so a wrong result points to the condition that was missed.
    const struct {
        std::int32_t bits;
        std::int32_t destroyType;
        bool activated;
        bool visible;
        std::int32_t kind;
        bool nested;
        bool dies;
    } cases[] = {
        {VxPObject::kTypeUnit, 1, true, true, 2, false, true},
        {VxPObject::kTypeUnit, 1, true, true, 2, true, true},
        {VxPObject::kTypePowerup, 1, true, true, 2, false, false},
        {VxPObject::kTypeUnit, 2, true, true, 2, false, false},
        {VxPObject::kTypeUnit, 1, false, true, 2, false, false},
        {VxPObject::kTypeUnit, 1, true, false, 2, false, false},
        {VxPObject::kTypeUnit, 1, true, true, 1, false, false},
    };
    // A plain object that is no enemy itself. The nested case hangs below it, so the search has to
    // go on through objects that it does not kill.
    auto* holder = new VxPObjectAsset(makeModel<VxModelObjectAsset>());
    screen->getGameField()->addChild(holder);
    holder->release();
    std::vector<VxPObjectAsset*> objects;
    for (const auto& c : cases) {
        auto* object = new VxPObjectAsset(makeModel<VxModelObjectAsset>());
        object->setObjectType(c.bits);
        object->setDestroyType(c.destroyType);
        object->setUnitKind(c.kind);
        if (c.activated) {
            object->activate();
        }
        object->setVisible(c.visible);
        (c.nested ? static_cast<engine::Node*>(holder) : screen->getGameField())->addChild(object);
        // The parent keeps the object from here on. The list's pointers remain usable after the
        // clearing because the enemies are set dying and not removed.
        object->release();
        objects.push_back(object);
    }
    screen->killAllEnemies();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->state() == VxPObject::kStateDying, cases[i].dies) << "case " << i;
    }
    // The death of a nested enemy must not spread to its parent.
    EXPECT_NE(holder->state(), VxPObject::kStateDying);
}

TEST_F(VxPScreenSceneTest, ADyingCharacterMakesTheRunningWorldFlashAndShake)
{
    engine::AutoreleasePool pool;
    // As with the animation, the world has to be the navigator's running one, because nothing
    // hands the character a screen to shake.
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    navigator->resetFrom("Field");
    ASSERT_NE(navigator->runningScene(), nullptr);
    VxPScreenScene* running = navigator->screenScene();
    ASSERT_NE(running, nullptr);
    auto heroAsset = makeModel<VxModelAssetCharacter>("Runner");
    // The attribute is returned as a base pointer; the casts rely on both being float attributes
    // of the character asset.
    static_cast<VxAttributeFloat*>(heroAsset->attribute("Camera Flash"))->setValue(0.2f, true);
    static_cast<VxAttributeFloat*>(heroAsset->attribute("Camera Shake"))->setValue(0.3f, true);
    auto model = makeModel<VxModelObjectAssetCharacter>("Hero");
    model->setAsset(heroAsset);
    auto* hero = new VxPObjectAssetCharacter(model);
    running->inputController()->addCharacter(hero);
    hero->release();
    // The change of state alone sets off the effects; no frame is played before they are read.
    hero->setState(VxPObject::kStateDying);
    EXPECT_FLOAT_EQ(running->effects().flashDuration(), 0.2f);
    EXPECT_GT(running->effects().shakeTime(), 0.0f);
    // Ends the run while the pool is still open, so what the teardown autoreleases is let go with
    // it.
    navigator->reset();
}
