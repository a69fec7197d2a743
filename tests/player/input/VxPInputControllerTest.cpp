/*
 * Feeds the input controller key events, action codes and direct calls, and checks what comes out:
 * navigation on a screen, move input and flags on characters, motor speeds, callbacks, and tracked
 * or shifted positions. The controller, the model store and the gameplay settings are shared
 * instances, so the fixture resets them around each test. Tests with physics build a local Box2D
 * world and detach its bodies from the characters before returning, because the world dies at the
 * end of the test body while the characters are released later, in TearDown.
 */
#include "player/input/VxPInputController.h"

#include "core/VxModelController.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Scene.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelLinker.h"
#include "models/objects/VxModelObjectAssetCharacter.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/screens/VxModelLevelSection.h"
#include "player/interface/VxObjectModelHolder.h"
#include "player/screens/VxPScreenUi.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "support/VxModelSupport.h"

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::EventKeyboard;
using engine::Vec2;
using KeyCode = engine::EventKeyboard::KeyCode;

namespace {

// An interface screen that records what the input controller asks of it.
class RecordingScreen : public VxPScreenUi {
public:
    // The journal belongs to the fixture and is only pointed to, so it has to outlive the screen.
    explicit RecordingScreen(std::vector<std::string>* journal) : VxPScreenUi(nullptr), m_journal(journal) {}
    void keyBackClicked() override { m_journal->push_back("back"); }
    void pressHighlightedButton() override { m_journal->push_back("press"); }
    // The direction is kept as its number, so a test can tell 12 from 13 by the text alone.
    void highlightButton(int direction) override { m_journal->push_back("focus " + std::to_string(direction)); }

private:
    std::vector<std::string>* m_journal;
};

class VxPInputControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A controller left from before goes first, so the getInstance below has to make a new one
        // together with its key listener.
        VxPInputController::destroyInstance();
        VxModelController::getInstance()->clearAllModels();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        controller = VxPInputController::getInstance();
    }

    void TearDown() override
    {
        // Destroyed before the characters below are released, since the controller was handed
        // plain pointers to them.
        VxPInputController::destroyInstance();
        inputReceivers.clear();
        for (engine::Ref* object : owned) {
            // Gives back the reference that new created for each object in the list.
            object->release();
        }
        // Tests that never started a scene leave the director alone.
        if (sceneRunning) {
            director->end();
            director->mainLoop();
        }
        // Takes back what a test changed, such as the up force, so the next one starts from the
        // defaults.
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxModelController::getInstance()->clearAllModels();
    }

    // A character at the position, owned by the test. Its defeated
    // animation has a frame, so that a dying character stays in state 4.
    VxPObjectAssetCharacter* character(const Vec2& position = Vec2::ZERO)
    {
        auto defeated = makeModel<VxModelAnimation>();
        defeated->addChild(createVxModelObjectImage(), true);
        auto asset = makeModel<VxModelAssetCharacter>();
        // Attributes are looked up by name and come back as a base type, so the cast relies on
        // this name belonging to an animation attribute.
        static_cast<VxAttributeAnimation*>(asset->attribute("Defeated Animation"))->setValue(defeated, true);
        auto model = makeModel<VxModelObjectAssetCharacter>("Hero");
        model->setAsset(asset);
        auto* object = new VxPObjectAssetCharacter(model);
        object->setPosition(position);
        // TearDown releases whatever is in this list; a test that creates such an object by hand
        // must add it here too.
        owned.push_back(object);
        return object;
    }

    // Runs a scene whose screen records the navigation it receives.
    void runRecordingScreen()
    {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(new RecordingScreen(&journal), 0, 0);
        // The scene holds its own reference to the child, so this drops the one from new and
        // leaves the scene as sole owner. The tag 0 given in addChild is what finds the screen
        // again.
        scene->getChildByTag(0)->release();
        director->runWithScene(scene);
        // One pass of the loop, so that the scene is in place before the first key is sent.
        director->mainLoop();
        sceneRunning = true;
    }

    void key(KeyCode code, bool pressed)
    {
        EventKeyboard event(code, pressed);
        // The event lives on the stack and is handled within this call, so a test can read the
        // journal right after it.
        director->getEventDispatcher()->dispatchEvent(&event);
    }

    engine::Director* director = engine::Director::getInstance();
    VxPInputController* controller = nullptr;
    std::vector<engine::Ref*> owned;
    // A fixture member, so it still exists when TearDown ends the scene whose screen points to it.
    std::vector<std::string> journal;
    bool sceneRunning = false;
};

struct KeyCase {
    KeyCode key;
    bool pressed;
    const char* effect; // empty: nothing but the log line
};

} // namespace

TEST_F(VxPInputControllerTest, KeysReachTheRunningScreenAsBackFocusAndPress)
{
    runRecordingScreen();
    // Most keys act on release; backspace is the exception and acts on press. Directions are 12
    // up, 13 down, 14 left and 15 right, and the remote's keys give the same four numbers as the
    // arrows.
    const KeyCase cases[] = {
        // A remote's and a gamepad's numbers.
        {KeyCode::KEY_HOME, false, "focus 14"},
        {KeyCode::KEY_HOME, true, ""},
        {KeyCode::KEY_HYPER, false, "focus 12"},
        {KeyCode::KEY_INSERT, false, "focus 13"},
        {KeyCode::KEY_PG_UP, false, "focus 15"},
        {KeyCode::KEY_SYSREQ, false, "back"},
        {KeyCode::KEY_CAPITAL_E, false, "back"},
        {KeyCode::KEY_DELETE, false, "press"},
        {KeyCode::KEY_CAPITAL_D, false, "press"},
        {KeyCode::KEY_CAPITAL_G, false, "press"},
        {KeyCode::KEY_CAPITAL_H, false, "press"},
        // The keyboard's own keys.
        {KeyCode::KEY_UP_ARROW, false, "focus 12"},
        {KeyCode::KEY_DOWN_ARROW, false, "focus 13"},
        {KeyCode::KEY_LEFT_ARROW, false, "focus 14"},
        {KeyCode::KEY_LEFT_ARROW, true, ""},
        {KeyCode::KEY_RIGHT_ARROW, false, "focus 15"},
        {KeyCode::KEY_ESCAPE, false, "back"},
        {KeyCode::KEY_ENTER, false, "press"},
        {KeyCode::KEY_ENTER, true, ""},
        {KeyCode::KEY_SPACE, false, "press"},
        // Backspace goes back when pressed, not when released.
        {KeyCode::KEY_BACKSPACE, true, "back"},
        {KeyCode::KEY_BACKSPACE, false, ""},
        // Letters are not the remote's capitals.
        {KeyCode::KEY_D, false, ""},
        {KeyCode::KEY_E, false, ""},
    };
    for (const KeyCase& c : cases) {
        // Emptied for every case, so the comparison also catches a key that acts twice.
        journal.clear();
        key(c.key, c.pressed);
        // An effect without text means that nothing was recorded, so it becomes an empty list and
        // not a list with one blank entry.
        const std::vector<std::string> expected =
            std::string(c.effect).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.effect};
        EXPECT_EQ(journal, expected) << "key " << static_cast<int>(c.key) << (c.pressed ? " pressed" : " released");
    }

    // Switched off, keys only log.
    controller->setEnabled(false);
    journal.clear();
    key(KeyCode::KEY_HOME, false);
    key(KeyCode::KEY_ESCAPE, false);
    key(KeyCode::KEY_BACKSPACE, true);
    key(KeyCode::KEY_ENTER, false);
    // Goes straight to the controller and past the dispatcher, so being switched off has to hold
    // for direct calls as well as for key events.
    controller->keyPressed(11);
    EXPECT_TRUE(journal.empty());
}

TEST_F(VxPInputControllerTest, TheNextGetInstanceAfterDestroyListensAgain)
{
    runRecordingScreen();
    VxPInputController::destroyInstance();
    key(KeyCode::KEY_ESCAPE, false);
    EXPECT_TRUE(journal.empty());

    // A world's own controller becomes the current one; keys reach it only
    // through a listener that getInstance made.
    auto* world = new VxPInputController();
    // Constructing a controller is enough to make it current. As getInstance finds one here, it
    // creates nothing and adds no listener, which is why the next key is not heard.
    EXPECT_EQ(VxPInputController::getInstance(), world);
    key(KeyCode::KEY_ESCAPE, false);
    EXPECT_TRUE(journal.empty());
    // Clears the current instance again, so that the following getInstance has to create a
    // controller and with it a listener.
    VxPInputController::destroyInstance();

    // Reassigned because the fixture's pointer has been stale since the first destroyInstance.
    controller = VxPInputController::getInstance();
    key(KeyCode::KEY_ESCAPE, false);
    EXPECT_EQ(journal, std::vector<std::string>{"back"});
}

TEST_F(VxPInputControllerTest, DirectionsAddUpAndAReleaseRemovesEveryPressOfThatCode)
{
    VxPObjectAssetCharacter* hero = character();
    controller->addCharacter(hero);
    controller->actionPressed(1, nullptr);
    controller->actionPressed(1, nullptr);
    // Each press of code 1 adds (0, 1), even when the code is already held.
    EXPECT_EQ(hero->moveInput(), Vec2(0, 2));
    controller->actionPressed(3, nullptr);
    controller->actionPressed(2, nullptr);
    // Code 3 adds (1, 0) and code 2 adds (0, -1): with two presses of 1 the sum is (1, 2 - 1) =
    // (1, 1).
    EXPECT_EQ(hero->moveInput(), Vec2(1, 1));
    EXPECT_EQ(hero->state(), VxPObject::kStateActive);

    controller->actionReleased(1, nullptr);
    // One release dropped both entries of code 1, and the rest keep the order in which they were
    // pressed.
    EXPECT_EQ(controller->pressedActions(), (std::vector<int>{3, 2}));
    EXPECT_EQ(hero->moveInput(), Vec2(1, -1));
    controller->actionReleased(3, nullptr);
    controller->actionReleased(2, nullptr);
    EXPECT_TRUE(controller->pressedActions().empty());
    EXPECT_EQ(hero->moveInput(), Vec2::ZERO);
    EXPECT_EQ(hero->state(), VxPObject::kStateIdle);

    // Switched off, actions change nothing.
    controller->setEnabled(false);
    controller->actionPressed(3, nullptr);
    EXPECT_TRUE(controller->pressedActions().empty());
    EXPECT_EQ(hero->moveInput(), Vec2::ZERO);
}

TEST_F(VxPInputControllerTest, ACharacterAddedWhileADirectionIsHeldMovesAtOnce)
{
    // No character exists yet, so the controller must remember the press and apply it in
    // addCharacter.
    controller->actionPressed(3, nullptr);
    VxPObjectAssetCharacter* hero = character();
    controller->addCharacter(hero);
    EXPECT_EQ(hero->moveInput(), Vec2(1, 0));
    EXPECT_EQ(hero->state(), VxPObject::kStateActive);
}

TEST_F(VxPInputControllerTest, CharacterActionsReachOnlyTheLiveCharacters)
{
    VxPGameplaySettings::getInstance()->setUpForce(Vec2(0, 5));
    VxPGameplaySettings::getInstance()->setUpForceFromGround(false);
    VxPObjectAssetCharacter* alive = character();
    VxPObjectAssetCharacter* dying = character();
    controller->addCharacter(alive);
    controller->addCharacter(dying);
    // Set after addCharacter, so the character is in the controller's list and has to be skipped
    // because of its state.
    dying->setState(VxPObject::kStateDying);

    controller->actionPressed(5, nullptr);
    controller->actionPressed(6, nullptr);
    controller->actionPressed(7, nullptr);
    controller->actionPressed(8, nullptr);
    const std::uint32_t all = VxPObjectAssetCharacter::kJumpForce | VxPObjectAssetCharacter::kRotateLeft |
                              VxPObjectAssetCharacter::kRotateRight | VxPObjectAssetCharacter::kShooting;
    // Masked, so that other control flags a character may carry do not matter.
    EXPECT_EQ(alive->controlFlags() & all, all);
    EXPECT_EQ(alive->state(), VxPObject::kStateAction);
    EXPECT_EQ(dying->controlFlags(), 0u);
    EXPECT_EQ(dying->state(), VxPObject::kStateDying);

    for (int code : {5, 6, 7, 8}) {
        controller->actionReleased(code, nullptr);
    }
    // Let go before any update, the jump still pushes in the next one and
    // ends at the one after.
    EXPECT_EQ(alive->controlFlags() & all, VxPObjectAssetCharacter::kJumpForce);
    // The state falls back to idle at once, although the jump flag is still set.
    EXPECT_EQ(alive->state(), VxPObject::kStateIdle);
    alive->update(1.0f / 60.0f);
    EXPECT_EQ(alive->controlFlags() & all, VxPObjectAssetCharacter::kJumpForce);
    alive->update(1.0f / 60.0f);
    EXPECT_EQ(alive->controlFlags() & all, 0u);
}

TEST_F(VxPInputControllerTest, MotorSpeedsFollowTheHeldMotorCodes)
{
    b2World world(b2Vec2(0, -10));
    b2BodyDef bodyDef;
    // A body definition is static by default, so this one stays put; the type is changed for the
    // wheel only afterwards.
    b2Body* ground = world.CreateBody(&bodyDef);
    bodyDef.type = b2_dynamicBody;
    b2Body* wheel = world.CreateBody(&bodyDef);
    b2RevoluteJointDef jointDef;
    jointDef.Initialize(ground, wheel, b2Vec2(0, 0));
    jointDef.enableMotor = true;
    auto* joint = static_cast<b2RevoluteJoint*>(world.CreateJoint(&jointDef));
    auto linker = makeModel<VxModelLinker>("Motor");
    boundAttribute<VxAttributeFloat>(*linker, "Speed")->setValue(3.0f, true);
    // The motor pairs the joint with the model whose "Speed" attribute, 3 here, sets its strength.
    controller->addMotor({joint, linker});

    struct Case {
        std::vector<int> held;
        float speed;
    };
    // Each held 9 takes the speed away and each held 10 adds it: {9, 10} cancels to 0, and {9, 9}
    // gives -3 - 3 = -6.
    const Case cases[] = {{{}, 0.0f}, {{9}, -3.0f}, {{10}, 3.0f}, {{9, 10}, 0.0f}, {{9, 9}, -6.0f}};
    for (const Case& c : cases) {
        for (int code : c.held) {
            controller->actionPressed(code, nullptr);
        }
        if (c.held.empty()) {
            // With nothing held, no motor code would touch the joint. A stale 7 shows that a
            // direction's press and release also write the speed, here back to 0.
            joint->SetMotorSpeed(7.0f);
            // Releasing a direction re-applies the speeds too.
            controller->actionPressed(1, nullptr);
            controller->actionReleased(1, nullptr);
        }
        EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), c.speed) << c.held.size() << " held";
        // Both codes are released whatever was held: releasing one that is not held does no harm,
        // and one release of 9 undoes both presses of {9, 9}.
        controller->actionReleased(9, nullptr);
        controller->actionReleased(10, nullptr);
        EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), 0.0f);
    }

    // Objects about to lose their bodies take their motors with them.
    auto* wheelObject = character();
    wheelObject->setBody(wheel);
    // Motors are matched through the object's body, here the wheel that the joint turns. A null
    // entry in the list is passed over.
    controller->removeMotorsOfObjects({wheelObject, nullptr});
    EXPECT_TRUE(controller->motors().empty());
    wheelObject->setBody(nullptr);
}

TEST_F(VxPInputControllerTest, BindingsHearTheirCodeFromTheirModelOrAnySource)
{
    auto buttonModel = makeModel<VxModelObjectButton>("Fire");
    buttonModel->setId(42);
    auto otherModel = makeModel<VxModelObjectButton>("Other");
    otherModel->setId(43);
    engine::Node button;
    // The holder is what leads from a node to its model, and so to the id that a binding is
    // compared with.
    button.setUserObject(new VxObjectModelHolder(buttonModel));
    engine::Node other;
    other.setUserObject(new VxObjectModelHolder(otherModel));
    engine::Node plain;

    std::vector<std::string> heard;
    // Only the addresses of these two ints matter: they identify who made a binding, so that it
    // can be removed later.
    int anyTarget = 0;
    int fireTarget = 0;
    controller->bindKey(11, &anyTarget, [&heard](engine::Node*) { heard.push_back("any"); });
    // The last argument ties the binding to model id 42. The binding above has none and hears
    // every source.
    controller->bindKey(
        11, &fireTarget, [&heard](engine::Node*) { heard.push_back("fire"); }, 42);

    struct Case {
        engine::Node* source;
        std::vector<std::string> heard;
    };
    // A null source reaches both bindings. The node with id 43 and the node without a model reach
    // only the one that is not tied to an id.
    const Case cases[] = {{nullptr, {"any", "fire"}}, {&button, {"any", "fire"}}, {&other, {"any"}}, {&plain, {"any"}}};
    for (const Case& c : cases) {
        heard.clear();
        controller->actionPressed(11, c.source);
        EXPECT_EQ(heard, c.heard);
    }
    heard.clear();
    // Callbacks run on release as well as on press, with the same filter on the source.
    controller->actionReleased(11, &button);
    EXPECT_EQ(heard, (std::vector<std::string>{"any", "fire"}));

    // An emitted code reaches every binding for tag 0, else only model id 0
    // and the tag's own.
    heard.clear();
    controller->emitAction(&other, 11, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"any", "fire"}));
    heard.clear();
    controller->emitAction(&other, 11, 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"any"}));
    heard.clear();
    // The tag decides here, not the source: the node's model has id 43, yet the binding for 42 is
    // called.
    controller->emitAction(&other, 11, 42);
    EXPECT_EQ(heard, (std::vector<std::string>{"any", "fire"}));

    // A callback may unbind itself while the list is walked.
    controller->bindKey(12, &anyTarget, [this, &heard, &anyTarget](engine::Node*) {
        // Recorded before unbinding, so that the callback does nothing more once its own binding
        // is gone.
        heard.push_back("once");
        controller->unbindComponent(&anyTarget);
    });
    heard.clear();
    controller->actionPressed(12, nullptr);
    controller->actionPressed(12, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"once"}));
    // Unbinding took the first binding of the target from every code.
    heard.clear();
    // The target was also bound to code 11, so unbinding it during code 12 removed that binding
    // too and only "fire" is left.
    controller->actionPressed(11, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"fire"}));
}

TEST_F(VxPInputControllerTest, ControlsSpawnWhileTheirCodeIsHeld)
{
    VxPObjectAssetCharacter* unit = character();
    controller->addControl(unit, 11);
    controller->actionPressed(11, nullptr);
    EXPECT_TRUE(unit->isSpawning());
    controller->actionReleased(11, nullptr);
    EXPECT_FALSE(unit->isSpawning());
    // Removed while the code is up; the next press must then leave the unit alone.
    controller->removeControl(unit);
    controller->actionPressed(11, nullptr);
    EXPECT_FALSE(unit->isSpawning());
}

TEST_F(VxPInputControllerTest, LiveCharactersCountFromBeforeTheFirstUntilAllAreDying)
{
    // An empty controller answers true, so that having no character yet is not taken for having
    // lost them all.
    EXPECT_TRUE(controller->hasLiveCharacter());
    VxPObjectAssetCharacter* first = character();
    VxPObjectAssetCharacter* second = character();
    controller->addCharacter(first);
    controller->addCharacter(second);
    // Protection is set up so that killCharacters has something to strip from the first character.
    first->addProtector(second);
    EXPECT_TRUE(controller->hasLiveCharacter());
    first->setState(VxPObject::kStateDying);
    EXPECT_TRUE(controller->hasLiveCharacter());

    // Reaches the one still alive as well, which leaves no live character.
    controller->killCharacters();
    EXPECT_FALSE(first->isProtected());
    EXPECT_EQ(second->state(), VxPObject::kStateDying);
    EXPECT_FALSE(controller->hasLiveCharacter());

    controller->reset();
    EXPECT_TRUE(controller->hasLiveCharacter());
    EXPECT_TRUE(controller->characters().empty());
}

TEST_F(VxPInputControllerTest, TrackedPositionFadesCharactersInAndOut)
{
    VxPObjectAssetCharacter* first = character(Vec2(100, 0));
    controller->addCharacter(first);
    controller->update(1.0f / 60);
    // The only entry decides the mean alone, so the position is exact from the first update.
    EXPECT_EQ(controller->trackedPosition(), Vec2(100, 0));

    // The newcomer starts at weight 0: no jump, then 0.015 a frame.
    VxPObjectAssetCharacter* second = character(Vec2(200, 0));
    controller->addCharacter(second);
    controller->update(1.0f / 60);
    EXPECT_EQ(controller->trackedPosition(), Vec2(100, 0));
    controller->update(1.0f / 60);
    ASSERT_EQ(controller->trackedEntries().size(), 2u);
    EXPECT_FLOAT_EQ(controller->trackedEntries()[1].weight, 0.015f);
    // Weighted mean of 100 at weight 1 and 200 at weight 0.015: (100 + 3) / 1.015, about 101.5.
    EXPECT_NEAR(controller->trackedPosition().x, 100 + 100 * 0.015f / 1.015f, 1e-3);
    // 100 steps of 0.015 would add up to 1.5, so the weight must stop at 1. Equal weights then put
    // the mean at 150.
    for (int frame = 0; frame < 100; ++frame) {
        controller->update(1.0f / 60);
    }
    EXPECT_NEAR(controller->trackedPosition().x, 150, 1e-3);

    // A dying character fades out and its entry goes.
    first->setState(VxPObject::kStateDying);
    controller->update(1.0f / 60);
    // The mean was 150, so one frame may move it by less than 1 pixel and not straight to the
    // survivor at 200.
    EXPECT_LT(controller->trackedPosition().x, 151);
    for (int frame = 0; frame < 100; ++frame) {
        controller->update(1.0f / 60);
    }
    EXPECT_EQ(controller->trackedEntries().size(), 1u);
    // Exact again, because the faded entry is removed and not kept with a tiny weight.
    EXPECT_EQ(controller->trackedPosition(), Vec2(200, 0));

    controller->reset();
    EXPECT_EQ(controller->trackedPosition(), Vec2::ZERO);
    EXPECT_TRUE(controller->trackedEntries().empty());
}

TEST_F(VxPInputControllerTest, CharactersBoundsIsTheUnionOfTheBodiesInPixels)
{
    EXPECT_EQ(controller->charactersBounds(), engine::Rect(0, 0, 0, 0));

    b2World world(b2Vec2(0, 0));
    auto addBody = [&world](VxPObjectAssetCharacter* object, float x, float y) {
        b2BodyDef def;
        def.position.Set(x, y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        // SetAsBox takes half sizes, so each box is 2 by 2 metres around its body's position.
        box.SetAsBox(1, 1);
        body->CreateFixture(&box, 1.0f);
        object->setBody(body);
    };
    VxPObjectAssetCharacter* first = character();
    VxPObjectAssetCharacter* second = character();
    addBody(first, 0, 0);
    addBody(second, 5, 2);
    controller->addCharacter(first);
    controller->addCharacter(second);
    const engine::Rect bounds = controller->charactersBounds();
    // Box2D widens each proxy box by its skin.
    EXPECT_NEAR(bounds.origin.x, -20, 3);
    EXPECT_NEAR(bounds.origin.y, -20, 3);
    // A wider tolerance than for the origin, since the skin adds to both sides.
    EXPECT_NEAR(bounds.size.width, 140, 5);
    EXPECT_NEAR(bounds.size.height, 80, 5);
    first->setBody(nullptr);
    second->setBody(nullptr);
}

TEST_F(VxPInputControllerTest, InitialPositionIsTheMeanOfTheInitialSectionsCharacters)
{
    // With no initial section there is nothing to average, and the answer is zero.
    EXPECT_EQ(controller->initialCharactersPosition(), Vec2::ZERO);
    auto section = addNewModel<VxModelLevelSection>("Start");
    boundAttribute<VxAttributeBool>(*section, "Init Section")->setValue(true, true);
    auto later = addNewModel<VxModelLevelSection>("Later");
    for (const Vec2& position : {Vec2(100, 50), Vec2(300, 150)}) {
        auto hero = makeModel<VxModelObjectAssetCharacter>("Hero");
        hero->setPosition(position);
        section->addChild(hero, true);
    }
    auto elsewhere = makeModel<VxModelObjectAssetCharacter>("Elsewhere");
    // Far off, so that counting this section by mistake would move the mean to about (467, 400).
    elsewhere->setPosition(Vec2(1000, 1000));
    later->addChild(elsewhere, true);
    // Worked out from the models alone: no player object has been created or added to the
    // controller.
    EXPECT_EQ(controller->initialCharactersPosition(), Vec2(200, 100));
}

TEST_F(VxPInputControllerTest, ShiftingAndPlacingMoveTheBodies)
{
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(5, 5);
    b2Body* heroBody = world.CreateBody(&def);
    b2Body* partnerBody = world.CreateBody(&def);
    b2RevoluteJointDef joint;
    joint.Initialize(heroBody, partnerBody, b2Vec2(5, 5));
    world.CreateJoint(&joint);
    // The definition is reused; only the actor's body starts at the origin.
    def.position.Set(0, 0);
    b2Body* actorBody = world.CreateBody(&def);

    VxPObjectAssetCharacter* hero = character(Vec2(100, 100));
    hero->setBody(heroBody);
    // A plain asset object, not a character object, although its model is a character's. The
    // controller treats the two differently, as the steps below show.
    auto* actor = new VxPObjectAsset(makeModel<VxModelObjectAssetCharacter>("Actor"));
    owned.push_back(actor);
    // Deliberately at odds with its body at the origin, to show which of the two the shift starts
    // from.
    actor->setPosition(Vec2(40, 60));
    actor->setBody(actorBody);
    controller->addCharacter(hero);
    controller->addCharacter(actor);

    // The character's body and the body joined to it move by the offset;
    // the actor's body goes to its node position plus the offset.
    controller->shiftCharacters(20, -10, false);
    // The offset of (20, -10) pixels is (1, -0.5) metres, so 5 becomes 6 and 4.5.
    EXPECT_NEAR(heroBody->GetPosition().x, 6.0f, 1e-5);
    EXPECT_NEAR(heroBody->GetPosition().y, 4.5f, 1e-5);
    EXPECT_NEAR(partnerBody->GetPosition().x, 6.0f, 1e-5);
    EXPECT_NEAR(partnerBody->GetPosition().y, 5.5f - 1.0f, 1e-5);
    // From the node: (40 + 20) / 20 = 3 and (60 - 10) / 20 = 2.5.
    EXPECT_NEAR(actorBody->GetPosition().x, 3.0f, 1e-5);
    EXPECT_NEAR(actorBody->GetPosition().y, 2.5f, 1e-5);

    // A dying character stays where it is; actors move whatever their state.
    hero->setState(VxPObject::kStateDying);
    actor->setState(VxPObject::kStateDying);
    controller->shiftCharacters(100, 100, true);
    EXPECT_NEAR(heroBody->GetPosition().x, 6.0f, 1e-5);
    // Again from the node, which still stands at 40: (40 + 100) / 20 = 7. Starting from the body
    // at 3 would give 8.
    EXPECT_NEAR(actorBody->GetPosition().x, 7.0f, 1e-5);

    controller->placeCharacters(Vec2(200, 40));
    // Placing, unlike shifting, also moves a dying character: (200, 40) pixels puts its body at
    // (10, 2) metres. The actor is not placed and keeps its 7.
    EXPECT_EQ(hero->drivePosition(), Vec2(200, 40));
    EXPECT_NEAR(heroBody->GetPosition().x, 10.0f, 1e-5);
    EXPECT_NEAR(heroBody->GetPosition().y, 2.0f, 1e-5);
    EXPECT_NEAR(actorBody->GetPosition().x, 7.0f, 1e-5);
    hero->setBody(nullptr);
    actor->setBody(nullptr);
}

TEST_F(VxPInputControllerTest, TheFirstCharacterGivesHealthAndDepth)
{
    EXPECT_FALSE(controller->firstCharacterHealth());
    EXPECT_EQ(controller->firstCharacterZOrder(), 0);

    VxPObjectAssetCharacter* hero = character();
    hero->setLocalZOrder(12);
    controller->addCharacter(hero);
    // A character whose asset has no health component gives none, just like having no character.
    EXPECT_FALSE(controller->firstCharacterHealth());
    EXPECT_EQ(controller->firstCharacterZOrder(), 12);

    auto asset = makeModel<VxModelAssetCharacter>("Runner");
    auto health = makeModel<VxModelComponentHealth>("Health");
    asset->addChild(health, true);
    // The asset is swapped after the character was added, so the controller has to look the health
    // up at each call and not keep it from addCharacter.
    modelCast<VxModelObjectAssetCharacter>(hero->getModel())->setAsset(asset);
    EXPECT_EQ(controller->firstCharacterHealth(), health);
}
