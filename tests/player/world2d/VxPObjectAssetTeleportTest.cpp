/*
 * Places teleports and characters in a running world and checks who is taken, where copies appear
 * and when sending stops. beginContact() records a target, a following frame() sends a copy of it
 * to other teleports of the group within the radius, and then the teleport keeps the target, drops
 * it or removes itself, depending on its settings. A teleport that receives a copy becomes
 * immovable and takes no targets from then on. Target and teleport are tied by a callback on the
 * target, which has to vanish with either of them. Live copies are counted per teleport and per
 * world.
 */
#include "player/world2d/VxPObjectAssetTeleport.h"

#include "VxRunningWorldFixture.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectTeleport.h"
#include "player/input/VxPInputController.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::Vec2;
using playertest::attributeNamed;

namespace {

// The settings of one teleport.
struct Portal {
    // The tests fill this struct by position, for example {1.0f, Vec2(300, 300), 400.0f, true} for
    // a teleport that deletes its input, so the order of the fields must stay as it is.
    float group = 1.0f;
    Vec2 position;
    // Reaches across the 300 between the usual positions (300, 300) and (600, 300).
    float radius = 400.0f;
    bool deleteInput = false;
    bool singleUse = false;
    bool exitOnly = false;
};

// Teleports in the running world, with characters to send.
class VxPObjectAssetTeleportTest : public playertest::VxRunningWorldFixture {
protected:
    VxPObjectAssetTeleport* teleport(const Portal& portal)
    {
        auto model = makeModel<VxModelObjectTeleport>("Portal");
        attributeNamed<VxAttributeFloat>(model, "Group ID")->setValue(portal.group, true);
        attributeNamed<VxAttributeFloat>(model, "Search Radius")->setValue(portal.radius, true);
        attributeNamed<VxAttributeBool>(model, "Delete Input Object")->setValue(portal.deleteInput, true);
        attributeNamed<VxAttributeBool>(model, "Single Use")->setValue(portal.singleUse, true);
        attributeNamed<VxAttributeBool>(model, "Exit Only")->setValue(portal.exitOnly, true);
        return place<VxPObjectAssetTeleport>(model, portal.position);
    }
};

} // namespace

TEST_F(VxPObjectAssetTeleportTest, TheFactoryMakesATriggerBodyOfTheTeleportsSquare)
{
    VxPObjectAssetTeleport* portal = teleport({});
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->objectType(), VxPObject::kTypeTeleport);
    EXPECT_EQ(portal->collisionType(), 1);
    EXPECT_FALSE(portal->castsShadow());
    b2Body* body = portal->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    // The body is dynamic, so without a gravity scale of 0 the world's gravity could pull the
    // teleport off its place.
    EXPECT_EQ(body->GetGravityScale(), 0.0f);
    ASSERT_NE(body->GetFixtureList(), nullptr);
    EXPECT_TRUE(body->GetFixtureList()->IsSensor());
}

TEST_F(VxPObjectAssetTeleportTest, TheWorldFindsTheTeleportsOfAGroupAmongTheGameFieldsChildren)
{
    VxPObjectAssetTeleport* a = teleport({1.0f, Vec2(0, 0)});
    VxPObjectAssetTeleport* b = teleport({2.0f, Vec2(100, 0)});
    VxPObjectAssetTeleport* c = teleport({1.0f, Vec2(200, 0)});
    ASSERT_TRUE(a && b && c);
    // A teleport that is not a direct child of the game field is not found.
    VxPObjectAssetTeleport* nested = teleport({1.0f, Vec2(300, 0)});
    // Held across the move, because the game field may own the last reference; afterwards the new
    // parent keeps the object.
    nested->retain();
    nested->removeFromParent();
    a->addChild(nested);
    nested->release();

    // The result is compared as a vector, so the order counts too: here it is the order in which
    // the teleports were placed.
    EXPECT_EQ(screen->findTeleports(1.0f), (std::vector<VxPObject*>{a, c}));
    EXPECT_EQ(screen->findTeleports(2.0f), (std::vector<VxPObject*>{b}));
    EXPECT_TRUE(screen->findTeleports(3.0f).empty());
}

TEST_F(VxPObjectAssetTeleportTest, ACharacterTouchingATeleportIsCopiedToTheOtherOneWithItsVelocityAndDamping)
{
    VxPObjectAssetTeleport* entry = teleport({1.0f, Vec2(300, 300)});
    VxPObjectAssetTeleport* exit = teleport({1.0f, Vec2(600, 300)});
    VxPObjectAssetCharacter* runner = hero(Vec2(200, 300));
    ASSERT_TRUE(entry && exit && runner);
    runner->getBody()->SetLinearDamping(0.5f);

    // The character reaches the teleport through the physics step, which
    // only records the target; the teleport's update in the same frame's
    // fixed step queues the copy, which the frame makes at its end.
    for (int i = 0; i < 120 && entry->target() == nullptr; ++i) {
        // At 0.05 physics units per point, y = 300 is 15, and x reaches the teleport's centre at i
        // = 20 with (200 + 20 * 5) * 0.05 = 15, well before the 120 turns are over.
        runner->getBody()->SetTransform(b2Vec2((200.0f + i * 5.0f) * 0.05f, 15.0f), 0.0f);
        // Set anew before each step, so the velocity found afterwards carries the damping of a
        // single step.
        runner->getBody()->SetLinearVelocity(b2Vec2(3.0f, 1.0f));
        frame();
    }
    ASSERT_EQ(entry->target(), runner);
    // The velocity the step left: (3, 1) damped by 1 / (1 + 0.5 / 60).
    const b2Vec2 velocity(3.0f / (1.0f + 0.5f / 60.0f), 1.0f / (1.0f + 0.5f / 60.0f));
    EXPECT_EQ(entry->state(), VxPObject::kStateActive);
    const std::vector<VxPObjectAssetCharacter*> copies = charactersBesides(runner);
    ASSERT_EQ(copies.size(), 1u);
    VxPObjectAssetCharacter* copy = copies[0];
    EXPECT_NEAR(copy->getPosition().x, 600.0f, 0.01f);
    EXPECT_NEAR(copy->getPosition().y, 300.0f, 0.01f);
    EXPECT_EQ(copy->objectType() & VxPObject::kTypeSpawnedCopy, VxPObject::kTypeSpawnedCopy);
    ASSERT_NE(copy->getBody(), nullptr);
    EXPECT_FLOAT_EQ(copy->getBody()->GetLinearDamping(), 0.5f);
    // The damped x velocity is about 2.975; a copy that got the undamped 3 would miss the
    // tolerance of 0.001.
    EXPECT_NEAR(copy->getBody()->GetLinearVelocity().x, velocity.x, 0.001f);
    EXPECT_NEAR(copy->getBody()->GetLinearVelocity().y, velocity.y, 0.001f);
    // The copy is a character of its own; the receiving teleport takes
    // nothing more, the sending one keeps its target.
    EXPECT_EQ(screen->inputController()->characters().size(), 2u);
    EXPECT_FALSE(exit->isMovable());
    EXPECT_TRUE(entry->isMovable());
    EXPECT_EQ(entry->target(), runner);
    EXPECT_EQ(entry->liveCopies(), 1);
}

TEST_F(VxPObjectAssetTeleportTest, WithDeleteInputObjectTheOriginalGoesAndTheTeleportIsReadyAgain)
{
    VxPObjectAssetTeleport* entry = teleport({1.0f, Vec2(300, 300), 400.0f, true});
    VxPObjectAssetTeleport* exit = teleport({1.0f, Vec2(600, 300), 400.0f, true});
    VxPObjectAssetCharacter* runner = hero(Vec2(100, 300));
    ASSERT_TRUE(entry && exit && runner);
    // Keeps the character readable below, after the game field has let go of it.
    runner->retain();

    entry->beginContact(runner, nullptr, 1);
    frame();
    EXPECT_EQ(runner->state(), VxPObject::kStateRemoved);
    EXPECT_EQ(runner->getParent(), nullptr); // taken off the game field
    EXPECT_EQ(entry->target(), nullptr);
    EXPECT_TRUE(entry->isMovable());
    EXPECT_EQ(entry->state(), VxPObject::kStateIdle);
    EXPECT_FALSE(exit->isMovable());
    ASSERT_EQ(charactersBesides(runner).size(), 1u);

    // The receiving teleport takes nothing, so it never sends; the first
    // one takes the next character.
    VxPObjectAssetCharacter* second = hero(Vec2(100, 300));
    exit->beginContact(second, nullptr, 1);
    EXPECT_EQ(exit->target(), nullptr);
    entry->beginContact(second, nullptr, 1);
    EXPECT_EQ(entry->target(), second);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(charactersBesides(nullptr).size(), 2u); // the two copies on the receiving teleport
    runner->release();
}

// Each case leaves something that a send requires unfulfilled, and then the target must stay
// recorded, the character untouched and a single use teleport in place. The teleports are 300
// apart, so a radius of 300 shows that the distance has to be smaller than the radius. With -400,
// a comparison of squares would find 90000 below 160000 and send, which this case rules out.
TEST_F(VxPObjectAssetTeleportTest, ASendNeedsAnotherTeleportOfTheGroupWithinReach)
{
    const struct {
        const char* what;
        float otherGroup;
        float radius;
        bool singleUse;
    } cases[] = {
        {"out of reach", 1.0f, 300.0f, false}, {"out of reach, single use", 1.0f, 300.0f, true},
        {"another group", 2.0f, 400.0f, true}, {"radius not a number", 1.0f, std::nanf(""), false},
        {"radius 0", 1.0f, 0.0f, false},       {"negative radius", 1.0f, -400.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Input deletion is switched on so that a send would also show as a removed character.
        VxPObjectAssetTeleport* entry = teleport({1.0f, Vec2(300, 300), c.radius, true, c.singleUse});
        VxPObjectAssetTeleport* other = teleport({c.otherGroup, Vec2(600, 300), c.radius});
        VxPObjectAssetCharacter* runner = hero(Vec2(100, 300));
        entry->beginContact(runner, nullptr, 1);
        frame();
        frame();
        EXPECT_EQ(entry->target(), runner);
        EXPECT_EQ(entry->state(), VxPObject::kStateActive);
        EXPECT_EQ(entry->getParent(), screen->getGameField());
        EXPECT_TRUE(other->isMovable());
        EXPECT_EQ(runner->state(), VxPObject::kStateIdle);
        EXPECT_TRUE(charactersBesides(runner).empty());
        // Removes the actors of this case; a leftover teleport of group 1 would be a valid
        // destination for the next one.
        for (VxPObject* object :
             {static_cast<VxPObject*>(entry), static_cast<VxPObject*>(other), static_cast<VxPObject*>(runner)})
            object->setState(VxPObject::kStateRemoved);
        frame();
    }
}

TEST_F(VxPObjectAssetTeleportTest, ASingleUseTeleportGoesAfterItsSend)
{
    VxPObjectAssetTeleport* entry = teleport({1.0f, Vec2(300, 300), 400.0f, false, true});
    VxPObjectAssetTeleport* exit = teleport({1.0f, Vec2(600, 300)});
    VxPObjectAssetCharacter* runner = hero(Vec2(100, 300));
    entry->retain();
    entry->beginContact(runner, nullptr, 1);
    frame();
    EXPECT_EQ(entry->state(), VxPObject::kStateRemoved);
    EXPECT_EQ(entry->target(), nullptr);
    EXPECT_EQ(entry->getBody(), nullptr);
    // The target no longer leads to the teleport.
    EXPECT_TRUE(runner->callbacks().empty());
    EXPECT_EQ(charactersBesides(runner).size(), 1u);
    EXPECT_FALSE(exit->isMovable());
    frame();
    EXPECT_EQ(entry->getParent(), nullptr);
    entry->release();
}

TEST_F(VxPObjectAssetTeleportTest, OnlyAReadyTeleportTakesALiveCharacterThatIsNoCopy)
{
    // The sixth value sets exit only: such a teleport refuses even a character that would
    // otherwise be taken.
    VxPObjectAssetTeleport* exitOnly = teleport({1.0f, Vec2(300, 300), 400.0f, false, false, true});
    VxPObjectAssetCharacter* runner = hero(Vec2(100, 300));
    exitOnly->beginContact(runner, nullptr, 1);
    EXPECT_EQ(exitOnly->target(), nullptr);

    const struct {
        const char* what;
        bool movable;
        std::int32_t teleportState;
        std::int32_t bits;
        std::int32_t otherState;
        bool taken;
    } cases[] = {
        {"ready, a character", true, 0, VxPObject::kTypeCharacter, 0, true},
        {"ready, a character in state 3", true, 0, VxPObject::kTypeCharacter, 3, true},
        {"immovable", false, 0, VxPObject::kTypeCharacter, 0, false},
        {"teleport in state 1", true, 1, VxPObject::kTypeCharacter, 0, false},
        {"teleport in state 4", true, 4, VxPObject::kTypeCharacter, 0, false},
        {"a unit", true, 0, VxPObject::kTypeUnit, 0, false},
        {"a spawned copy", true, 0, VxPObject::kTypeCharacter | VxPObject::kTypeSpawnedCopy, 0, false},
        {"a dying character", true, 0, VxPObject::kTypeCharacter, 4, false},
        {"a removed character", true, 0, VxPObject::kTypeCharacter, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VxPObjectAssetTeleport* portal = teleport({1.0f, Vec2(300, 300)});
        portal->setMovable(c.movable);
        portal->VxPObject::setState(c.teleportState);
        // A plain asset object is enough for these cases: the type bits and the state decide, not
        // the class.
        auto* other = new VxPObjectAsset(makeModel<VxModelObjectAsset>());
        other->setObjectType(c.bits);
        other->VxPObject::setState(c.otherState);
        portal->beginContact(other, nullptr, 1);
        // Taking a target shows in three places that have to agree: the target pointer, the
        // pending active state and one callback on the other object.
        EXPECT_EQ(portal->target() == other, c.taken);
        EXPECT_EQ(portal->pendingState() == VxPObject::kStateActive, c.taken);
        EXPECT_EQ(other->callbacks().size(), c.taken ? 1u : 0u);
        other->release(); // removed: the teleport lets it go
        EXPECT_EQ(portal->target(), nullptr);
        // Losing the target brings the teleport back to idle, whereas a refusal leaves the state
        // the case had set.
        EXPECT_EQ(portal->state(), c.taken ? VxPObject::kStateIdle : c.teleportState);
        portal->setState(VxPObject::kStateRemoved);
    }
    frame();
}

TEST_F(VxPObjectAssetTeleportTest, ANewTargetReplacesTheOldOneAndADestroyedTeleportLeavesNoCallback)
{
    VxPObjectAssetTeleport* portal = teleport({1.0f, Vec2(300, 300)});
    VxPObjectAssetCharacter* first = hero(Vec2(100, 300));
    VxPObjectAssetCharacter* second = hero(Vec2(100, 300));
    portal->beginContact(first, nullptr, 1);
    portal->beginContact(second, nullptr, 1); // within the same step
    EXPECT_EQ(portal->target(), second);
    EXPECT_TRUE(first->callbacks().empty());
    EXPECT_EQ(second->callbacks().size(), 1u);

    // A target removed elsewhere makes the teleport ready again.
    second->setState(VxPObject::kStateRemoved);
    EXPECT_EQ(portal->target(), nullptr);
    EXPECT_TRUE(portal->isMovable());

    portal->beginContact(first, nullptr, 1);
    ASSERT_EQ(first->callbacks().size(), 1u);
    portal->removeFromParent(); // the last reference
    // The portal is destroyed at this point and its pointer is not used again. Had the callback
    // survived, the state change below would call into freed memory.
    EXPECT_TRUE(first->callbacks().empty());
    first->setState(VxPObject::kStateRemoved);
}

TEST_F(VxPObjectAssetTeleportTest, ATeleportThatKeepsItsTargetStopsAt256LiveCopies)
{
    VxPObjectAssetTeleport* entry = teleport({1.0f, Vec2(300, 300)});
    VxPObjectAssetTeleport* exit = teleport({1.0f, Vec2(600, 300)});
    VxPObjectAssetCharacter* runner = hero(Vec2(100, 300));
    ASSERT_TRUE(entry && exit && runner);
    entry->beginContact(runner, nullptr, 1);

    testing::internal::CaptureStderr();
    // The teleport keeps its target and makes one copy a frame, so 300 frames pass the limit of
    // 256 by a good margin. The receiving teleport is immovable since the first copy; this stops
    // it from taking targets, not from receiving more.
    for (int i = 0; i < 300; ++i)
        frame();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(entry->liveCopies(), VxPObjectAssetTeleport::kMaxLiveCopies);
    std::vector<VxPObjectAssetCharacter*> copies = charactersBesides(runner);
    EXPECT_EQ(copies.size(), 256u);
    const std::string line = "[VxPObjectAssetTeleport] 256 copies of the target are alive: no further copy";
    const std::size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos);
    // Searches again just behind the first hit. If there was none, npos + 1 wraps round to 0 and
    // this repeats the whole search, so the check above is the one that fails.
    EXPECT_EQ(log.find(line, at + 1), std::string::npos); // once
    EXPECT_EQ(entry->target(), runner);

    // A removed copy makes room for one more.
    ASSERT_FALSE(copies.empty());
    copies[0]->setState(VxPObject::kStateRemoved);
    // The count drops with the state change itself, before a frame runs.
    EXPECT_EQ(entry->liveCopies(), 255);
    frame();
    frame();
    EXPECT_EQ(entry->liveCopies(), 256);
    EXPECT_EQ(charactersBesides(runner).size(), 256u);
}

TEST_F(VxPObjectAssetTeleportTest, TheTeleportsOfAWorldStopTogetherAt1024LiveCopies)
{
    // Five teleports that keep their targets, each reaching the four others
    // and a sixth: 25 copies a frame, at most 256 per teleport.
    std::vector<VxPObjectAssetTeleport*> entries;
    // Each entry gets its character before the first frame, since receiving a copy would make it
    // immovable and unable to take one. The entries stand at x = 300 to 380 and the sixth teleport
    // at 400, so all lie within the radius of 400 of each other.
    for (int i = 0; i < 5; ++i) {
        VxPObjectAssetTeleport* entry = teleport({1.0f, Vec2(300.0f + 20.0f * i, 300)});
        VxPObjectAssetCharacter* runner = hero(Vec2(100.0f, 100.0f + 50.0f * i));
        ASSERT_TRUE(entry && runner);
        entry->beginContact(runner, nullptr, 1);
        entries.push_back(entry);
    }
    ASSERT_NE(teleport({1.0f, Vec2(400, 300)}), nullptr);

    testing::internal::CaptureStderr();
    // At 25 copies a frame the limit of 1024 falls in frame 41, as 40 * 25 is 1000. By then an
    // entry has about 205 copies, below its own limit of 256, so it is the world's limit that
    // stops them.
    for (int i = 0; i < 60; ++i)
        frame();
    const std::string log = testing::internal::GetCapturedStderr();
    int live = 0;
    for (VxPObjectAssetTeleport* entry : entries)
        live += entry->liveCopies();
    EXPECT_EQ(live, VxPObjectAssetTeleport::kMaxWorldCopies);
    // The copies and the five originals, which stay in the world because input deletion is off.
    EXPECT_EQ(charactersBesides(nullptr).size(), 1024u + 5u);
    const std::string line = "[VxPObjectAssetTeleport] 1024 teleported copies are alive in the world: no further copy";
    const std::size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << log.substr(0, 2000);
    EXPECT_EQ(log.find(line, at + 1), std::string::npos); // once
}
