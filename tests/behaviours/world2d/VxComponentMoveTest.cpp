/*
 * Checks when a move starts and ends and which velocity it imposes in between. A control, the
 * start of the level or a contact asks for the move; it begins at an update, stops the object's
 * other move, fixes its velocity from the model and the body, and imposes it again at each update.
 * While a move runs the object is not movable, and ending it gives that back and removes the
 * move's visual. Objects are built from models, stepped with frame() and read through their
 * components.
 */
#include "behaviours/world2d/VxComponentMove.h"

#include "VxBehaviourWorldFixture.h"
#include "behaviours/world2d/VxComponentIsoJump.h"
#include "models/buttons/VxModelObjectButtonSwitch.h"
#include "models/components/VxModelComponentIsoJump.h"
#include "models/components/VxModelComponentMove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using behaviourtest::Carrier;
using behaviourtest::kCarriers;
using engine::Vec2;

namespace {

// The tests read the moves of an object through behaviour() when there is one, and through moves()
// when two have to be told apart.
class VxComponentMoveTest : public behaviourtest::VxBehaviourWorldFixture {
protected:
    // A move of the event with the velocity (4, -3) set.
    static std::shared_ptr<VxModelComponentMove> move(const std::string& event, Vec2 velocity = Vec2(4.0f, -3.0f))
    {
        auto model = makeModel<VxModelComponentMove>("Move");
        setText(model, "Event", event);
        // The two flags mark x and y as empty. Both are false here, so the move drives both axes.
        setPointWithEmpties(model, "Linear Velocity", velocity, false, false);
        return model;
    }
    static std::vector<VxComponentMove*> moves(const VxPObject* object)
    {
        // The order of the object's components is kept, and the button test relies on it to know
        // which move is which.
        std::vector<VxComponentMove*> found;
        for (VxComponent* component : object->components()) {
            if (auto* kind = dynamic_cast<VxComponentMove*>(component))
                found.push_back(kind);
        }
        return found;
    }
};

} // namespace

TEST_F(VxComponentMoveTest, AButtonStartsTheMoveAtTheNextUpdateAfterTheOtherMovesStopAndEndsItOneUpdateLater)
{
    // Each step: the control's press or release, then one update; the move
    // is then active or not, and so is the move that started with the level.
    struct Step {
        bool press;
        bool active;
    };
    // In mode 0 the press starts the move and the release ends it. In mode 1 the first press does
    // nothing, the release starts the move and the next press ends it.
    const struct {
        const char* mode;
        std::vector<Step> steps;
    } cases[] = {
        {"0", {{true, true}, {false, false}}},
        {"1", {{true, false}, {false, true}, {true, false}}},
    };
    for (Carrier kind : kCarriers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " mode " + c.mode);
            auto go = move(std::string("kButton-Go-") + c.mode);
            setAnimation(go, "Animation", animation());
            // The move of the level start comes first in the list, so it is found[0] below and the
            // one bound to the button is found[1].
            VxPObjectAsset* object = carrier(kind, {move("kEventStart", Vec2(-1.0f, 0.0f)), go});
            ASSERT_NE(object, nullptr);
            frame();
            std::vector<VxComponentMove*> found = moves(object);
            ASSERT_EQ(found.size(), 2u);
            VxComponentMove* started = found[0];
            VxComponentMove* bound = found[1];
            EXPECT_TRUE(started->isEnabled()) << "started at the first update";
            EXPECT_FALSE(object->isMovable());

            engine::Node* button = control("Go");
            engine::Node* other = control("Stop");
            press(other);
            release(other);
            frame();
            EXPECT_TRUE(started->isEnabled()) << "another control's name does nothing";
            for (const Step& step : c.steps) {
                // Input only leaves a request behind. The state is compared with the one before
                // the input, since the change has to wait for the update.
                const bool before = bound->isEnabled();
                step.press ? press(button) : release(button);
                EXPECT_EQ(bound->isEnabled(), before) << "nothing before the update";
                frame();
                EXPECT_EQ(bound->isEnabled(), step.active);
                if (step.active) {
                    EXPECT_FALSE(started->isEnabled()) << "the other move stopped";
                    EXPECT_FLOAT_EQ(velocity(object).x, 4.0f);
                    EXPECT_FLOAT_EQ(velocity(object).y, -3.0f);
                    EXPECT_EQ(object->currentVisualNode(), bound->moveAnimation());
                    EXPECT_TRUE(bound->moveAnimation()->isVisible());
                } else {
                    EXPECT_NE(object->currentVisualNode(), bound->moveAnimation());
                }
            }
            // Both moves are over by now: the first was stopped when the second started, and it
            // does not resume when the second ends.
            EXPECT_TRUE(object->isMovable());
            EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualMove), 0u);
            object->setState(VxPObject::kStateRemoved);
            frame();
        }
    }
}

TEST_F(VxComponentMoveTest, TheOperationActsOnTheGivenAxisOnlyAndTheResultIsImposedAtEveryUpdate)
{
    // The body starts at 2 on the x axis, so kAdd with 100 gives 102 and kMultiply with 3 gives 6.
    const struct {
        const char* operation;
        float given;
        float imposed;
    } cases[] = {
        {"kAdd", 100.0f, 102.0f},
        {"kMultiply", 3.0f, 6.0f},
        {"", 100.0f, 100.0f},
    };
    for (Carrier kind : kCarriers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOf(kind)) + " " + c.operation);
            auto model = makeModel<VxModelComponentMove>("Push");
            setText(model, "Event", "kEventStart");
            setText(model, "Mathematical Operation", c.operation);
            // The last flag marks y as empty. Its 0 is therefore not a velocity to impose, and the
            // body keeps its own y.
            setPointWithEmpties(model, "Linear Velocity", Vec2(c.given, 0.0f), false, true);
            VxPObjectAsset* object = carrier(kind, {model}, Vec2(300.0f, 300.0f));
            ASSERT_NE(object, nullptr);
            auto* push = behaviour<VxComponentMove>(object);
            // A unit's first update has started the move already: it starts
            // again from this velocity.
            push->setActive(false, false);
            // The body's velocity has to be set before the move is enabled, because the operation
            // reads it at that moment. The result is there at once, before any update.
            object->getBody()->SetLinearVelocity(b2Vec2(2.0f, 3.0f));
            push->setEnabled(true);
            EXPECT_FLOAT_EQ(push->linearVelocity().x, c.imposed);
            frame();
            EXPECT_FLOAT_EQ(velocity(object).x, c.imposed);
            EXPECT_FLOAT_EQ(velocity(object).y, 3.0f) << "an empty axis is left alone";
            // The operation is not applied again to the new velocity: with kAdd the x axis returns
            // to 102 and does not become 107, while y follows the body to -1.
            object->getBody()->SetLinearVelocity(b2Vec2(7.0f, -1.0f));
            frame();
            EXPECT_FLOAT_EQ(velocity(object).x, c.imposed);
            EXPECT_FLOAT_EQ(velocity(object).y, -1.0f);
            object->setState(VxPObject::kStateRemoved);
            frame();
        }
    }
}

TEST_F(VxComponentMoveTest, ATimeoutEndsTheMoveAtTheFirstUpdateAfterItPlusOne)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        auto model = move("kEventStart");
        setFloat(model, "Timeout", 0.5f);
        VxPObjectAsset* object = carrier(kind, {model});
        ASSERT_NE(object, nullptr);
        auto* timed = behaviour<VxComponentMove>(object);
        // The unit's carrier has had its first update.
        const int done = kind == Carrier::kUnit ? 1 : 0;
        frames(30 - done);
        EXPECT_TRUE(timed->isEnabled()) << "30 updates: the half second has just run out";
        // The 31st update is the one that ends the move; the 30th only uses up the time.
        frame();
        EXPECT_FALSE(timed->isEnabled());
        EXPECT_TRUE(object->isMovable());
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentMoveTest, AnActivationWaitsUntilTheJumpOfTheObjectHasLanded)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        auto jumpModel = makeModel<VxModelComponentIsoJump>("Jump");
        setText(jumpModel, "Event", "kButton-Jump-0");
        setAnimation(jumpModel, "Animation", animation());
        VxPObjectAsset* object = carrier(kind, {jumpModel, move("kButton-Go-0")});
        ASSERT_NE(object, nullptr);
        auto* jump = behaviour<VxComponentIsoJump>(object);
        auto* go = behaviour<VxComponentMove>(object);
        press(control("Jump"));
        frame();
        ASSERT_TRUE(jump->isJumping());
        // Go stays pressed, because in mode 0 a release would end the move.
        press(control("Go"));
        int updates = 0;
        // The request is kept through the whole flight without taking effect. The limit of 100
        // updates stops a jump that never lands from hanging the test.
        while (jump->isJumping() && updates < 100) {
            frame();
            ++updates;
            EXPECT_FALSE(go->isEnabled());
        }
        // Makes sure that the wait was a real one and that the jump did not end at the first
        // updates.
        EXPECT_GT(updates, 10);
        EXPECT_TRUE(go->isActivateRequested());
        // The landing update still counts as part of the jump for the move, so the request is only
        // honoured one update later.
        EXPECT_FALSE(go->isEnabled()) << "the landing update";
        frame();
        EXPECT_TRUE(go->isEnabled());
        object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxComponentMoveTest, AContactStartsTheMoveForTheAffectedObjectsOnly)
{
    // The toucher: a character, a unit of the named asset, a unit of another.
    enum class Toucher {
        kCharacter,
        kNamedUnit,
        kOtherUnit,
    };
    // The rows with -2 take a character and refuse a unit, those with -3 do the reverse, and an
    // asset id takes units of that asset and nothing else.
    const struct {
        const char* affected;
        Toucher toucher;
        bool accepted;
    } cases[] = {
        {"-1", Toucher::kOtherUnit, true},     {"-2", Toucher::kCharacter, true},
        {"-2", Toucher::kNamedUnit, false},    {"-3", Toucher::kOtherUnit, true},
        {"-3", Toucher::kCharacter, false},    {"named", Toucher::kNamedUnit, true},
        {"named", Toucher::kOtherUnit, false}, {"named", Toucher::kCharacter, false},
    };
    for (Carrier kind : kCarriers) {
        for (const auto& c : cases) {
            // Player characters never touch each other.
            if (kind == Carrier::kCharacter && c.toucher == Toucher::kCharacter)
                continue;
            SCOPED_TRACE(std::string(nameOf(kind)) + " affected " + c.affected + " toucher " +
                         std::to_string(static_cast<int>(c.toucher)));
            auto named = unitAsset();
            auto model = makeModel<VxModelComponentMove>("Bump");
            setText(model, "Event", "kEventCollision");
            // The id is known only once the asset has been made, so the table holds the word
            // "named" and the real number is put in here.
            setText(model, "Affected asset",
                    std::string(c.affected) == "named" ? std::to_string(named->id()) : std::string(c.affected));
            VxPObjectAsset* object = carrier(kind, {model}, Vec2(300.0f, 300.0f));
            ASSERT_NE(object, nullptr);
            auto* bump = behaviour<VxComponentMove>(object);
            // One update passes with nothing near, to show that the move waits for a contact and
            // does not start with the level.
            frame();
            EXPECT_FALSE(bump->isEnabled());
            // Twelve units from the object is close enough for the two shapes to overlap, so the
            // contact arises without either having to move.
            const Vec2 near(312.0f, 300.0f);
            VxPObjectAsset* toucher = c.toucher == Toucher::kCharacter   ? carrier(Carrier::kCharacter, {}, near)
                                      : c.toucher == Toucher::kNamedUnit ? unit(near, named)
                                                                         : unit(near, unitAsset());
            ASSERT_NE(toucher, nullptr);
            frames(2);
            EXPECT_EQ(bump->isEnabled(), c.accepted);
            object->setState(VxPObject::kStateRemoved);
            toucher->setState(VxPObject::kStateRemoved);
            frame();
        }
    }
}

TEST_F(VxComponentMoveTest, AForcedSwitchToggleAStaticBodyADeathAndALinkedCopy)
{
    for (Carrier kind : kCarriers) {
        SCOPED_TRACE(nameOf(kind));
        auto switchModel = makeModel<VxModelObjectButtonSwitch>("Lever");
        // The switch has to be on before the object exists, as the move starts with the level and
        // turns it off in doing so.
        switchStates[switchModel] = true;
        auto model = move("kEventStart", Vec2(5.0f, 5.0f));
        setBool(model, "Forced Switch Button", true);
        VxPObjectAsset* object = carrier(kind, {model});
        ASSERT_NE(object, nullptr);
        frame();
        auto* forced = behaviour<VxComponentMove>(object);
        ASSERT_TRUE(forced->isEnabled());
        // Read before the copy is made, since the copy carries the same model with the same forced
        // switch.
        EXPECT_FALSE(switchStates[switchModel]);
        EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualMove), 1u) << "the object's own polygon";

        // A linked copy keeps the velocity its body has.
        VxPObjectAsset* copy = dynamic_cast<VxPObjectAsset*>(
            screen->createObjectFromModel(object->getModel(), nullptr, Vec2(500.0f, 300.0f), 0.0f));
        ASSERT_NE(copy, nullptr);
        auto* copied = behaviour<VxComponentMove>(copy);
        // Awake, with its own start over.
        copy->activate();
        frame();
        // The copy's own start is undone first, so that only copyComponentStates can be what
        // enables the move again.
        copied->setActive(false, false);
        // This differs from the model's (5, 5) on both axes. The copy must go on with (3, 1),
        // while the original keeps 5.
        copy->getBody()->SetLinearVelocity(b2Vec2(3.0f, 1.0f));
        copy->copyComponentStates(*object);
        EXPECT_TRUE(copied->isEnabled());
        frame();
        EXPECT_FLOAT_EQ(velocity(copy).x, 3.0f);
        EXPECT_FLOAT_EQ(velocity(copy).y, 1.0f);
        EXPECT_FLOAT_EQ(velocity(object).x, 5.0f);

        // Dying ends the move.
        object->setState(VxPObject::kStateDying);
        EXPECT_FALSE(forced->isEnabled());
        EXPECT_TRUE(object->isMovable());
        EXPECT_EQ(object->stateVisuals().count(VxPObjectAsset::kVisualMove), 0u);
        object->setState(VxPObject::kStateRemoved);
        copy->setState(VxPObject::kStateRemoved);
        frame();
    }

    // A static body keeps its velocity.
    auto model = move("kEventStart", Vec2(5.0f, 5.0f));
    VxPObjectAssetUnit* still = unit(Vec2(300.0f, 300.0f), unitAsset({model}));
    ASSERT_NE(still, nullptr);
    frame();
    // Box2D clears the velocity when the body becomes static. The move stays enabled and the
    // velocity stays at zero, so being enabled does not mean that a body is being driven.
    still->getBody()->SetType(b2_staticBody);
    frames(2);
    EXPECT_TRUE(behaviour<VxComponentMove>(still)->isEnabled());
    EXPECT_FLOAT_EQ(velocity(still).x, 0.0f);
    EXPECT_FLOAT_EQ(velocity(still).y, 0.0f);
}
