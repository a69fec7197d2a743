/*
 * Tests paths that catch nearby objects, pull them from the path's position through its points and
 * let them go again. Each update catches eligible objects, moves a passenger's target on when it
 * has arrived, and sets its body's velocity. The fixture's helpers build a path through the
 * factory and passengers with real bodies, and most tests place the passenger's node by hand
 * between updates. A caught object is flagged as on a path, loses gravity and its own movement,
 * and carries a callback to the path; every way of ending the ride must undo all of this.
 */
#include "player/world2d/VxPObjectAssetPath.h"

#include "core/VxLog.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/AutoreleasePool.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/objects/VxModelObjectPath.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using engine::Node;
using engine::Vec2;

namespace {

// The path's own position is the first stop. The two points are offsets from it, so on the field
// they lie at (300, 200) and (300, 300).
const Vec2 kOrigin(200.0f, 200.0f);
const Vec2 kP0(100.0f, 0.0f);
const Vec2 kP1(100.0f, 100.0f);

// A path model's settings.
struct Settings {
    std::vector<Vec2> points{kP0, kP1};
    std::string playMode = "kPlayModeSingle";
    std::string affected = "kAll";
    // Holds an asset id as text and matters when affected is "kAssets". "-1" accepts units of
    // whatever asset, and text that is no number counts as id 0.
    std::string objectAsset;
    // In pixels. An object exactly at this distance is still caught, and a passenger on its way to
    // the path is let go beyond 1.1 times this distance.
    float searchRadius = 100.0f;
    float speed = 10.0f;
    // A percentage: 100 replaces the body's own velocity by the pull, 0 leaves the body's velocity
    // alone.
    float attractionForce = 100.0f;
    bool keepVelocity = false;
    bool imageDirection = false;
    std::string imageTransition;
    std::uint32_t id = 0;
};

// Paths and their passengers on a game field, with real bodies in a world
// without gravity. Passengers are moved by hand unless a test steps the
// world.
class VxPObjectAssetPathTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The gameplay settings are a shared instance, so they are reset to keep one test's values
        // out of the next.
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        m_world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        m_field = new Node();
    }
    void TearDown() override
    {
        // The nodes go before the world, because destroying the world frees the bodies they point
        // to.
        if (m_field)
            m_field->release();
        m_world.reset();
    }

    static std::shared_ptr<VxModelObjectPath> pathModel(const Settings& settings)
    {
        auto model = makeModel<VxModelObjectPath>("Route");
        model->setId(settings.id);
        model->setPosition(kOrigin);
        model->setPoints(settings.points);
        // Play mode and affected kind are passed as text, so a test can also hand the path words
        // it does not know.
        boundAttribute<VxAttributeStringList>(*model, "Play Mode")->setValue(settings.playMode, true);
        boundAttribute<VxAttributeStringList>(*model, "Affected Asset")->setValue(settings.affected, true);
        boundAttribute<VxAttributeStringList>(*model, "Object Asset")->setValue(settings.objectAsset, true);
        boundAttribute<VxAttributeStringList>(*model, "Image Transition")->setValue(settings.imageTransition, true);
        boundAttribute<VxAttributeFloat>(*model, "Search Radius")->setValue(settings.searchRadius, true);
        boundAttribute<VxAttributeFloat>(*model, "Speed")->setValue(settings.speed, true);
        boundAttribute<VxAttributeFloat>(*model, "Attraction Force")->setValue(settings.attractionForce, true);
        boundAttribute<VxAttributeBool>(*model, "Keep Velocity")->setValue(settings.keepVelocity, true);
        boundAttribute<VxAttributeBool>(*model, "Image Direction")->setValue(settings.imageDirection, true);
        return model;
    }

    // A path on the field, made by the factory.
    VxPObjectAssetPath* path(const Settings& settings = Settings())
    {
        // The factory's result is not released here, as the pool drops that reference. It must
        // join the field before the pool ends, and from then on the field keeps it alive.
        engine::AutoreleasePool pool;
        auto* made = dynamic_cast<VxPObjectAssetPath*>(createAssetObject(pathModel(settings)));
        if (!made)
            return nullptr;
        m_field->addChild(made);
        made->setGameField(m_field);
        made->initPhysics(m_world.get(), 1, 0);
        return made;
    }

    // An asset object on the field with a dynamic 20 × 20 box at the
    // position.
    VxPObjectAsset* passenger(const Vec2& position, std::int32_t type = VxPObject::kTypeUnit,
                              const std::shared_ptr<VxModelObject>& model = nullptr, bool withBody = true)
    {
        // The field becomes the owner once the creation reference is released. The body belongs to
        // the world, and the object only points to it.
        auto* object = new VxPObjectAsset(model);
        object->setObjectType(type);
        object->setPosition(position);
        m_field->addChild(object);
        object->release();
        object->setGameField(m_field);
        if (withBody) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            // Node positions are in pixels and body positions in physics units, 0.05 per pixel:
            // (200, 200) becomes (10, 10).
            def.position.Set(position.x * 0.05f, position.y * 0.05f);
            b2Body* body = m_world->CreateBody(&def);
            b2PolygonShape shape;
            // SetAsBox takes half extents, so 0.5 gives a box 1 unit wide, which is 20 pixels.
            shape.SetAsBox(0.5f, 0.5f);
            body->CreateFixture(&shape, 1.0f);
            object->setBody(body);
        }
        return object;
    }

    // Puts the passenger on its target, then updates the path; returns the
    // new target.
    static Vec2 arrive(VxPObjectAssetPath* route, VxPObjectAsset* object)
    {
        // Needs at least one passenger, and the object must be the first one. Only the node is
        // moved, the body stays where it is, so arrival is judged by the node's position.
        object->setPosition(route->passengers().front().target);
        route->update(1.0f / 60.0f);
        // (-1, -1) stands for a passenger that was dropped. No target in these tests lies there,
        // so it cannot be mistaken for one.
        return route->passengers().empty() ? Vec2(-1.0f, -1.0f) : route->passengers().front().target;
    }

    static void expectReleased(const VxPObjectAssetPath* route, const VxPObjectAsset* object)
    {
        // Checks that each effect of being caught is undone. The object must have a body; 1 is
        // Box2D's default gravity scale, which the passenger helper leaves in place.
        EXPECT_TRUE(route->passengers().empty());
        EXPECT_EQ(object->objectType() & VxPObject::kTypeOnPath, 0);
        EXPECT_TRUE(object->isMovable());
        EXPECT_FLOAT_EQ(object->getBody()->GetGravityScale(), 1.0f);
        EXPECT_TRUE(object->callbacks().empty());
    }

    std::unique_ptr<b2World> m_world;
    Node* m_field = nullptr;
};

} // namespace

TEST_F(VxPObjectAssetPathTest, TheFactoryMakesABodilessPathThatReadsItsModel)
{
    Settings settings;
    settings.playMode = "kPlayModePingPong";
    settings.affected = "kAssets";
    settings.objectAsset = "-4";
    VxPObjectAssetPath* route = path(settings);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->objectType(), VxPObject::kTypeLogic);
    EXPECT_EQ(route->getBody(), nullptr);
    EXPECT_EQ(route->playMode(), VxPObjectAssetPath::kPlayModePingPong);
    EXPECT_EQ(route->affects(), VxPObjectAssetPath::kAffectsAssets);
    EXPECT_EQ(route->objectAssetId(), -4);
    EXPECT_TRUE(route->isApproaching());

    // Words the path does not know are no error: the mode falls back to single and the affected
    // kind to all.
    settings.playMode = "kPlayModeBounce";
    settings.affected = "kEverything";
    VxPObjectAssetPath* unknown = path(settings);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->playMode(), VxPObjectAssetPath::kPlayModeSingle);
    EXPECT_EQ(unknown->affects(), VxPObjectAssetPath::kAffectsAll);
}

TEST_F(VxPObjectAssetPathTest, PointPositionsAndTheBoundingRectangle)
{
    VxPObjectAssetPath* route = path();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->pointPosition(0), kOrigin + kP0);
    EXPECT_EQ(route->pointPosition(1), kOrigin + kP1);
    // An index past the last point or below zero gives the path's own position.
    EXPECT_EQ(route->pointPosition(2), kOrigin);
    EXPECT_EQ(route->pointPosition(-1), kOrigin);

    // (180, 180, 40, 40), (305, 205, 10, 10) and (305, 305, 10, 10).
    const engine::Rect box = route->boundingRect();
    // The result is the union of the three: the left and top edges come from the first, and the
    // right and bottom edges are 305 + 10 = 315 from the last.
    EXPECT_FLOAT_EQ(box.getMinX(), 180.0f);
    EXPECT_FLOAT_EQ(box.getMinY(), 180.0f);
    EXPECT_FLOAT_EQ(box.getMaxX(), 315.0f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 315.0f);
}

TEST_F(VxPObjectAssetPathTest, APassengerVisitsThePositionAndThePointsThenEachPlayModeEndsItsWay)
{
    const Vec2 o = kOrigin;
    const Vec2 p0 = kOrigin + kP0;
    const Vec2 p1 = kOrigin + kP1;
    const Vec2 dropped(-1.0f, -1.0f);
    struct Case {
        const char* mode;
        std::vector<Vec2> targets; // after each arrival
    };
    // Entry i is the target after arrival i + 1. Loop shows p0 twice after p1, because the first
    // arrival after the jump back selects p0 again. Ping-pong shows p1 three times: two more
    // arrivals at the end pass before it heads back to p0, and the same happens at the path's
    // position.
    const Case cases[] = {
        {"kPlayModeSingle", {p0, p1, dropped}},
        {"kPlayModeLoop", {p0, p1, p0, p0, p1}},
        {"kPlayModePingPong", {p0, p1, p1, p1, p0, o, o, o, p0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Settings settings;
        settings.playMode = c.mode;
        VxPObjectAssetPath* route = path(settings);
        // At 90 pixels the object is inside the radius of 100 but has not arrived, so the first
        // update only catches it and aims it at the path's position.
        VxPObjectAsset* object = passenger(kOrigin + Vec2(0.0f, 90.0f));
        route->update(1.0f / 60.0f);
        ASSERT_EQ(route->passengers().size(), 1u);
        EXPECT_EQ(route->passengers().front().target, o);
        EXPECT_NE(object->objectType() & VxPObject::kTypeOnPath, 0);
        EXPECT_FALSE(object->isMovable());
        EXPECT_FLOAT_EQ(object->getBody()->GetGravityScale(), 0.0f);

        std::vector<Vec2> targets;
        for (std::size_t i = 0; i < c.targets.size(); ++i) {
            const Vec2 target = arrive(route, object);
            targets.push_back(target);
            // The third arrival is the one at p1, the last point.
            if (std::string(c.mode) == "kPlayModeLoop" && i == 2) {
                // Back at the start: the body jumps to the path's position.
                const b2Vec2 body = object->getBody()->GetPosition();
                EXPECT_NEAR(body.x, o.x * 0.05f, 1e-4f);
                EXPECT_NEAR(body.y, o.y * 0.05f, 1e-4f);
            }
            // After a drop the passenger list is empty, and another arrive would call front on it,
            // which is undefined.
            if (target == dropped)
                break;
        }
        EXPECT_EQ(targets, c.targets);
        // The path stops approaching at the first arrival and does not go back to it, even after
        // the passenger has left.
        EXPECT_FALSE(route->isApproaching());
        if (std::string(c.mode) == "kPlayModeSingle") {
            expectReleased(route, object);
            EXPECT_EQ(object->getBody()->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
        }
        // Both are removed so that this round's object cannot be caught by the next round's path,
        // which stands at the same place.
        route->removeFromParent();
        object->removeFromParent();
    }
}

TEST_F(VxPObjectAssetPathTest, WithoutPointsAPassengerIsDroppedAtThePathsPositionOneUpdateAfterArriving)
{
    for (const bool keepVelocity : {false, true}) {
        SCOPED_TRACE(keepVelocity);
        Settings settings;
        settings.points.clear();
        settings.keepVelocity = keepVelocity;
        settings.attractionForce = 50.0f;
        VxPObjectAssetPath* route = path(settings);
        VxPObjectAsset* object = passenger(kOrigin + Vec2(50.0f, 0.0f));
        route->update(1.0f / 60.0f);
        ASSERT_EQ(route->passengers().size(), 1u);
        // With no points, the first arrival only advances the index and leaves the target at the
        // path's position. The passenger is still carried until the following update.
        EXPECT_EQ(arrive(route, object), kOrigin);
        ASSERT_EQ(route->passengers().size(), 1u);
        EXPECT_EQ(route->passengers().front().targetIndex, 1);

        // On its target the pull is zero and half the own velocity stays.
        object->getBody()->SetLinearVelocity(b2Vec2(4.0f, 0.0f));
        route->update(1.0f / 60.0f);
        expectReleased(route, object);
        // Half of 4 is 2, which survives when the velocity is kept. Otherwise the release stops
        // the body.
        EXPECT_EQ(object->getBody()->GetLinearVelocity(), keepVelocity ? b2Vec2(2.0f, 0.0f) : b2Vec2(0.0f, 0.0f));
        route->removeFromParent();
        object->removeFromParent();
    }
}

TEST_F(VxPObjectAssetPathTest, TheVelocityBlendsTheBodysOwnWithThePullByTheAttractionForce)
{
    struct Case {
        float force;
        b2Vec2 expected;
    };
    // The passenger is 100 px right of the path's position: the pull is
    // (-Speed × force, 0); its own velocity is (0, 4).
    const Case cases[] = {
        {100.0f, b2Vec2(-10.0f, 0.0f)},
        {50.0f, b2Vec2(-5.0f, 2.0f)},
        {0.0f, b2Vec2(0.0f, 4.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        Settings settings;
        settings.attractionForce = c.force;
        // The wider radius puts the passenger well inside it rather than on its edge.
        settings.searchRadius = 200.0f;
        VxPObjectAssetPath* route = path(settings);
        VxPObjectAsset* object = passenger(kOrigin + Vec2(100.0f, 0.0f));
        // The velocity is set before the only update, because that one call both catches the
        // object and blends its velocity. For a force of 50 this gives (0, 4) × 0.5 + (-10, 0) ×
        // 0.5 = (-5, 2).
        object->getBody()->SetLinearVelocity(b2Vec2(0.0f, 4.0f));
        route->update(1.0f / 60.0f);
        const b2Vec2 v = object->getBody()->GetLinearVelocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
        route->removeFromParent();
        object->removeFromParent();
    }
}

TEST_F(VxPObjectAssetPathTest, ASpeedNoBodyCanTakeIsToldOnceAndItsDefaultPullsInstead)
{
    // Unmended, the pull of such a speed was skipped at every update: the
    // passenger hung in the air without gravity, and nothing said why.
    const float speeds[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 2.0e7f};
    std::uint32_t id = 700;
    for (const float speed : speeds) {
        SCOPED_TRACE(speed);
        Settings settings;
        settings.speed = speed;
        settings.attractionForce = 100.0f;
        settings.searchRadius = 200.0f;
        // Each path gets its own id, 701 to 704, so the logged line can be tied to the path of
        // this round.
        settings.id = ++id;
        std::vector<std::string> log;
        // Returns the previous target of the log. It has to be restored before this round's local
        // vector goes out of scope, or later lines would be written to a destroyed object.
        std::vector<std::string>* before = captureLogLines(&log);
        VxPObjectAssetPath* route = path(settings);
        VxPObjectAsset* object = passenger(kOrigin + Vec2(100.0f, 0.0f));
        // Several updates are needed to show that the message is not repeated at each one.
        for (int i = 0; i < 3; ++i) {
            route->update(1.0f / 60.0f);
        }
        captureLogLines(before);
        // The default speed, 50, times the whole attraction, toward the path.
        const b2Vec2 v = object->getBody()->GetLinearVelocity();
        EXPECT_NEAR(v.x, -50.0f, 1e-4f);
        EXPECT_NEAR(v.y, 0.0f, 1e-4f);
        // The whole log is compared, so a second message or an unrelated line fails the test as
        // well.
        EXPECT_EQ(log, (std::vector<std::string>{"[VxPhysicsGuard] VxModelObjectPath " + std::to_string(id) +
                                                 " \"Route\": \"Speed\" is not a usable number; its default is used "
                                                 "instead\n"}));
        route->removeFromParent();
        object->removeFromParent();
    }
}

TEST_F(VxPObjectAssetPathTest, WithoutAttractionAPassengerDriftsAndIsReleasedBeyondTheSearchRadius)
{
    Settings settings;
    // Without attraction the path does not steer the body, and the distance is decided by the
    // positions set here alone.
    settings.attractionForce = 0.0f;
    VxPObjectAssetPath* route = path(settings);
    VxPObjectAsset* object = passenger(kOrigin + Vec2(100.0f, 0.0f));
    route->update(1.0f / 60.0f);
    ASSERT_EQ(route->passengers().size(), 1u);

    object->setPosition(kOrigin + Vec2(110.0f, 0.0f)); // exactly 1.1 × radius: kept
    route->update(1.0f / 60.0f);
    EXPECT_EQ(route->passengers().size(), 1u);
    // The limit is 1.1 × 100 = 110 pixels, and 111 is past it.
    object->setPosition(kOrigin + Vec2(111.0f, 0.0f));
    route->update(1.0f / 60.0f);
    expectReleased(route, object);
}

TEST_F(VxPObjectAssetPathTest, OnceAPassengerArrivedNoneIsReleasedForDriftingAway)
{
    Settings settings;
    settings.attractionForce = 0.0f;
    VxPObjectAssetPath* route = path(settings);
    VxPObjectAsset* first = passenger(kOrigin + Vec2(10.0f, 0.0f));
    VxPObjectAsset* second = passenger(kOrigin + Vec2(0.0f, 90.0f));
    route->update(1.0f / 60.0f);
    ASSERT_EQ(route->passengers().size(), 2u);
    // The first object, 10 pixels away, is near enough to arrive in the very update that catches
    // it. The approaching state belongs to the path as a whole, so this also ends the distance
    // check for the second passenger.
    EXPECT_FALSE(route->isApproaching());
    // 500 pixels is far beyond the limit of 110 that would apply if the path were still
    // approaching.
    second->setPosition(kOrigin + Vec2(0.0f, 500.0f));
    route->update(1.0f / 60.0f);
    EXPECT_EQ(route->passengers().size(), 2u);
    EXPECT_EQ(route->passengers()[0].object, first);
}

TEST_F(VxPObjectAssetPathTest, OnlyEligibleLiveObjectsWithBodiesWithinTheRadiusAreCaught)
{
    auto asset = makeModel<VxModelAsset>();
    asset->setId(12);
    auto placedModel = makeModel<VxModelObjectAsset>();
    placedModel->setAsset(asset);

    struct Case {
        const char* affected;
        const char* objectAsset;
        std::vector<bool> caught; // character, unit of asset 12, plain unit, power-up
    };
    // "12" takes only the unit whose model has that asset, while "-1" takes units with or without
    // a model. "x" counts as id 0, which neither unit matches. Characters and power-ups are caught
    // only when the affected kind names or includes them.
    const Case cases[] = {
        {"kAll", "", {true, true, true, true}},         {"kCharacter", "", {true, false, false, false}},
        {"kAssets", "12", {false, true, false, false}}, {"kAssets", "-1", {false, true, true, false}},
        {"kAssets", "x", {false, false, false, false}}, // id 0 only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.affected) + " " + c.objectAsset);
        Settings settings;
        settings.affected = c.affected;
        settings.objectAsset = c.objectAsset;
        VxPObjectAssetPath* route = path(settings);
        const std::vector<VxPObjectAsset*> objects = {
            passenger(kOrigin, VxPObject::kTypeCharacter),
            passenger(kOrigin, VxPObject::kTypeUnit, placedModel),
            passenger(kOrigin, VxPObject::kTypeUnit),
            passenger(kOrigin, VxPObject::kTypePowerup),
        };
        // Catching does not depend on elapsed time, so a zero step is enough.
        route->update(0.0f);
        std::vector<bool> caught;
        for (VxPObjectAsset* object : objects)
            caught.push_back((object->objectType() & VxPObject::kTypeOnPath) != 0);
        EXPECT_EQ(caught, c.caught);
        route->removeFromParent();
        for (VxPObjectAsset* object : objects)
            object->removeFromParent();
    }

    VxPObjectAssetPath* route = path();
    // 100.1 pixels is just outside the radius and 100 just inside. The other two stand right on
    // the path but are refused for dying and for having no body.
    VxPObjectAsset* far = passenger(kOrigin + Vec2(100.1f, 0.0f));
    VxPObjectAsset* edge = passenger(kOrigin + Vec2(0.0f, 100.0f));
    VxPObjectAsset* dying = passenger(kOrigin);
    dying->setState(VxPObject::kStateDying);
    VxPObjectAsset* bodiless = passenger(kOrigin, VxPObject::kTypeUnit, nullptr, false);
    route->update(0.0f);
    ASSERT_EQ(route->passengers().size(), 1u);
    EXPECT_EQ(route->passengers().front().object, edge);
    for (VxPObjectAsset* object : {far, dying, bodiless})
        EXPECT_EQ(object->objectType() & VxPObject::kTypeOnPath, 0);
}

TEST_F(VxPObjectAssetPathTest, AnObjectCarriedByOnePathIsNotCaughtByAnother)
{
    VxPObjectAssetPath* first = path();
    VxPObjectAssetPath* second = path();
    VxPObjectAsset* object = passenger(kOrigin + Vec2(30.0f, 0.0f));
    // The first path to update wins: it sets the on-path flag, and the second path skips objects
    // that carry it. A single callback shows that only one path has registered with the object.
    first->update(0.0f);
    second->update(0.0f);
    EXPECT_EQ(first->passengers().size(), 1u);
    EXPECT_TRUE(second->passengers().empty());
    EXPECT_EQ(object->callbacks().size(), 1u);
}

TEST_F(VxPObjectAssetPathTest, ImageDirectionTurnsTheBodyTowardThePullAndPingPongFlipsTheImage)
{
    Settings settings;
    settings.imageDirection = true;
    settings.imageTransition = "kFlip";
    settings.playMode = "kPlayModePingPong";
    // One point directly above the position keeps the whole way vertical, so each turn is an exact
    // quarter.
    settings.points = {Vec2(0.0f, 100.0f)};
    VxPObjectAssetPath* route = path(settings);
    VxPObjectAsset* object = passenger(kOrigin + Vec2(0.0f, 50.0f));
    route->update(0.0f);
    // Facing +x, pulled toward -y: a quarter turn clockwise.
    EXPECT_NEAR(object->getBody()->GetAngularVelocity(), 10.0f * -1.5707964f, 1e-4f);

    arrive(route, object); // heads for the point
    arrive(route, object); // the end: turns back
    EXPECT_EQ(route->passengers().front().direction, -1);
    // The flip happens on turning back and shows as a negative horizontal scale.
    EXPECT_FLOAT_EQ(object->getScaleX(), -1.0f);

    // Going back the facing is reversed: pulled toward -y from above the
    // point, the reversed facing (-1, 0) turns a quarter counter-clockwise.
    object->setPosition(kOrigin + Vec2(0.0f, 150.0f));
    // The target is still the point at (200, 300), as ping-pong holds its end for further
    // arrivals, so from (200, 350) the pull goes toward -y.
    route->update(0.0f);
    EXPECT_NEAR(object->getBody()->GetAngularVelocity(), 10.0f * 1.5707964f, 1e-4f);
}

TEST_F(VxPObjectAssetPathTest, AttractionCarriesABodyAlongTheWayInTheWorld)
{
    Settings settings;
    VxPObjectAssetPath* route = path(settings);
    VxPObjectAsset* object = passenger(kOrigin + Vec2(-60.0f, 0.0f));
    std::vector<Vec2> reached;
    // The way is at most 60 + 100 + 100 = 260 pixels. A speed of 10 units per second is 200 pixels
    // per second, so about 80 frames suffice and 600 only bounds a failing run.
    for (int frame = 0; frame < 600; ++frame) {
        const std::size_t before = route->passengers().size();
        // The target is read before the update, because the update replaces it on arrival. A
        // changed target or an emptied list therefore means that the old one was reached.
        const Vec2 target = before ? route->passengers().front().target : Vec2();
        route->update(1.0f / 60.0f);
        if (before && (route->passengers().empty() || route->passengers().front().target != target))
            reached.push_back(target);
        if (before && route->passengers().empty())
            break;
        m_world->Step(1.0f / 60.0f, 8, 3);
        const b2Vec2 p = object->getBody()->GetPosition();
        // The node has to follow the body by hand here, since the path measures distance from the
        // node. Dividing by 0.05 turns physics units back into pixels.
        object->setPosition(Vec2(p.x / 0.05f, p.y / 0.05f));
    }
    const std::vector<Vec2> expected = {kOrigin, kOrigin + kP0, kOrigin + kP1};
    EXPECT_EQ(reached, expected);
    EXPECT_LT(object->getPosition().distance(kOrigin + kP1), 20.0f);
    expectReleased(route, object);
}

TEST_F(VxPObjectAssetPathTest, DyingOrLeavingTheSceneReleasesEveryPassenger)
{
    VxPObjectAssetPath* dyingRoute = path();
    VxPObjectAsset* first = passenger(kOrigin);
    dyingRoute->update(0.0f);
    ASSERT_EQ(dyingRoute->passengers().size(), 1u);
    // The release happens inside setState, with no further update of the path.
    dyingRoute->setState(VxPObject::kStateDying);
    expectReleased(dyingRoute, first);

    VxPObjectAssetPath* leaving = path();
    // The extra reference keeps the path alive after it leaves the field, so that its passenger
    // list can still be read. The release at the end balances it. The same object can be caught
    // again only because the first path cleared its on-path flag.
    leaving->retain();
    leaving->update(0.0f);
    ASSERT_EQ(leaving->passengers().size(), 1u);
    leaving->removeFromParent();
    expectReleased(leaving, first);
    leaving->release();
}

TEST_F(VxPObjectAssetPathTest, APassengerRemovedFromTheWorldLeavesThePath)
{
    VxPObjectAssetPath* route = path();
    VxPObjectAsset* first = passenger(kOrigin);
    VxPObjectAsset* second = passenger(kOrigin);
    route->update(0.0f);
    ASSERT_EQ(route->passengers().size(), 2u);
    // The object's callback tells the path at once, so the list shrinks without an update and
    // keeps the other passenger.
    first->setState(VxPObject::kStateRemoved);
    ASSERT_EQ(route->passengers().size(), 1u);
    EXPECT_EQ(route->passengers().front().object, second);
    // The field held the last reference, so this destroys the object and its pointer must not be
    // used afterwards.
    second->removeFromParent(); // destroyed: its destructor removes it too
    EXPECT_TRUE(route->passengers().empty());
}

TEST_F(VxPObjectAssetPathTest, APathFreedBeforeItsPassengersLeavesNoCallbackBehind)
{
    VxPObjectAssetPath* route = path();
    VxPObjectAsset* object = passenger(kOrigin);
    // Keeps the passenger usable until its own release below, independent of the field.
    object->retain();
    route->update(0.0f);
    ASSERT_EQ(object->callbacks().size(), 1u);
    // Freed without leaving the scene graph first.
    route->retain();
    // The field gives up its reference without cleanup, while the extra one keeps the path alive
    // until the release that follows. Its destructor then has to take back the callback.
    m_field->removeChild(route, false);
    route->release();
    EXPECT_TRUE(object->callbacks().empty());
    // Changing the state runs the object's callbacks, so one left behind would call into the freed
    // path.
    object->setState(VxPObject::kStateRemoved);
    object->release();
}
