/*
 * Checks the light's geometry without drawing: the fan of vertices it computes from its radius and
 * the fixtures around it, the texture coordinates, and the cases where it computes nothing.
 * light() puts a light on a game field and into a Box2D world, box() and fixture() add obstacles,
 * update() casts the rays, and the tests then read the fan and target counts. Obstacles are placed
 * in metres and fan vertices are pixels relative to the light, at 20 pixels per metre. The fixture
 * keeps everything it creates until TearDown(), where the order of release matters.
 */
#include "player/world2d/VxPObjectAssetLight.h"

#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "models/objects/VxModelObjectFlag.h"
#include "models/objects/VxModelObjectLight.h"
#include "models/objects/VxModelObjectMirror.h"
#include "models/objects/VxModelObjectParticles.h"
#include "models/objects/VxModelObjectTrail.h"
#include "player/services/VxPSettingsController.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetMirror.h"
#include "player/world2d/VxPObjectAssetParticles.h"
#include "player/world2d/VxPObjectAssetStrip.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

// A world object whose shadow flag a test sets.
class Obstacle : public VxPObject {
public:
    explicit Obstacle(bool casts) : VxPObject(nullptr), m_casts(casts) {}
    bool castsShadow() const override { return m_casts; }

private:
    bool m_casts;
};

class VxPObjectAssetLightTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_view = new engine::GLView();
        m_view->setFrameSize(1136, 640);
        // The design size equals the frame size, so one unit of a node's position is one pixel.
        m_view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(m_view);
        VxModelGeneralSettings::resetShared();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxPSettingsController::destroyInstance();
        m_world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        m_field = new Node();
    }
    void TearDown() override
    {
        for (Node* node : m_nodes)
            node->release();
        m_field->release();
        // The world goes before the obstacles because its fixtures store their plain addresses.
        m_world.reset();
        for (Obstacle* obstacle : m_obstacles)
            obstacle->release();
        VxPSettingsController::destroyInstance();
        Director::getInstance()->setOpenGLView(nullptr);
        m_view->release();
    }

    // A light of the radius (metres) at the pixel position on the game field,
    // set up in the test's world.
    VxPObjectAssetLight* light(float radius, bool castShadow, const Vec2& position = Vec2(400.0f, 300.0f))
    {
        auto model = makeModel<VxModelObjectLight>();
        static_cast<VxAttributeFloat*>(model->attribute("Radius"))->setValue(radius, true);
        static_cast<VxAttributeBool*>(model->attribute("Cast Shadow"))->setValue(castShadow, true);
        auto* object = static_cast<VxPObjectAssetLight*>(createAssetObject(model));
        // This reference, returned in TearDown(), lets a test take the light off its parent and go
        // on using it.
        object->retain();
        m_nodes.push_back(object);
        // The default position of (400, 300) pixels is (20, 15) m, the point from which the tests
        // measure their obstacles.
        object->setPosition(position);
        m_field->addChild(object);
        object->setGameField(m_field);
        object->initPhysics(m_world.get(), 1, 0);
        return object;
    }

    // A static box (metres) whose fixture belongs to a world object.
    b2Fixture* box(const b2Vec2& centre, float half, bool casts = true, bool sensor = false)
    {
        b2PolygonShape shape;
        shape.SetAsBox(half, half);
        return fixture(centre, shape, casts, sensor);
    }
    b2Fixture* fixture(const b2Vec2& centre, const b2Shape& shape, bool casts, bool sensor = false)
    {
        b2BodyDef definition;
        definition.position = centre;
        // A body definition is static unless told otherwise, so obstacles stay where they are put.
        // CreateFixture() copies the shape, which is why a local shape is enough.
        b2Body* body = m_world->CreateBody(&definition);
        b2FixtureDef fixtureDefinition;
        fixtureDefinition.shape = &shape;
        fixtureDefinition.isSensor = sensor;
        auto* obstacle = new Obstacle(casts);
        m_obstacles.push_back(obstacle);
        fixtureDefinition.userData.pointer = reinterpret_cast<uintptr_t>(obstacle);
        return body->CreateFixture(&fixtureDefinition);
    }

    // Copies the vertices up to fanVertexCount(): the light's centre first, then the rim.
    static std::vector<Vec2> fan(const VxPObjectAssetLight* object)
    {
        return std::vector<Vec2>(object->fanVertices(), object->fanVertices() + object->fanVertexCount());
    }
    static bool contains(const std::vector<Vec2>& points, const Vec2& point, float tolerance = 0.02f)
    {
        return std::any_of(points.begin(), points.end(),
                           [&](const Vec2& p) { return p.fuzzyEquals(point, tolerance); });
    }

    engine::GLView* m_view = nullptr;
    std::unique_ptr<b2World> m_world;
    Node* m_field = nullptr;
    std::vector<Node*> m_nodes;
    std::vector<Obstacle*> m_obstacles;
};

} // namespace

// A mirror has an object type of its own while the other four count as effects. Each new object
// has one reference.
TEST_F(VxPObjectAssetLightTest, TheFactoryMakesTheEffectKindsOfTheirModels)
{
    struct Row {
        std::shared_ptr<VxModelObject> model;
        std::int32_t type;
    };
    const Row rows[] = {
        {makeModel<VxModelObjectLight>(), VxPObject::kTypeEffect},
        {makeModel<VxModelObjectTrail>(), VxPObject::kTypeEffect},
        {makeModel<VxModelObjectFlag>(), VxPObject::kTypeEffect},
        {makeModel<VxModelObjectMirror>(), VxPObject::kTypeMirror},
        {makeModel<VxModelObjectParticles>(), VxPObject::kTypeEffect},
    };
    for (const Row& row : rows) {
        VxPObjectAsset* object = createAssetObject(row.model);
        ASSERT_NE(object, nullptr) << row.model->className();
        EXPECT_EQ(object->objectType(), row.type) << row.model->className();
        EXPECT_EQ(object->getReferenceCount(), 1u);
    }
    EXPECT_NE(dynamic_cast<VxPObjectAssetLight*>(createAssetObject(rows[0].model)), nullptr);
    EXPECT_NE(dynamic_cast<VxPObjectAssetTrail*>(createAssetObject(rows[1].model)), nullptr);
    EXPECT_NE(dynamic_cast<VxPObjectAssetFlag*>(createAssetObject(rows[2].model)), nullptr);
    EXPECT_NE(dynamic_cast<VxPObjectAssetMirror*>(createAssetObject(rows[3].model)), nullptr);
    EXPECT_NE(dynamic_cast<VxPObjectAssetParticles*>(createAssetObject(rows[4].model)), nullptr);
}

TEST_F(VxPObjectAssetLightTest, WithoutShadowsTheFanIsASquareWhoseCornersGetCoordinatesOutsideTheMap)
{
    VxPObjectAssetLight* object = light(5.0f, false);
    // A radius of 5 m is 100 pixels, so the fan is the centre and the corners at plus or minus
    // 100.
    object->update(0.016f);
    const std::vector<Vec2> square = fan(object);
    ASSERT_EQ(square.size(), 5u);
    EXPECT_EQ(square[0], Vec2(0.0f, 0.0f));
    for (const Vec2& corner : {Vec2(-100, -100), Vec2(-100, 100), Vec2(100, 100), Vec2(100, -100)})
        EXPECT_TRUE(contains(square, corner)) << corner.x << " " << corner.y;

    // prepareFan() repeats the first rim vertex after the last one, at index 5, so that the
    // triangle fan closes.
    ASSERT_TRUE(object->prepareFan());
    EXPECT_EQ(object->fanVertices()[5], object->fanVertices()[1]);
    EXPECT_EQ(object->texCoords()[0], Vec2(0.5f, 0.5f));
    for (int i = 1; i <= 5; ++i) {
        const Vec2& t = object->texCoords()[i];
        // Corners lie 0.6 from the middle of the map, at -0.1 or 1.1. The map's edge, 0.5 from the
        // middle, therefore falls about 83 pixels from the light, inside the 100 pixel square.
        EXPECT_NEAR(std::fabs(t.x - 0.5f), 0.6f, 1e-5f);
        EXPECT_NEAR(std::fabs(t.y - 0.5f), 0.6f, 1e-5f);
    }
    // Largest angle first.
    for (int i = 1; i + 1 < 5; ++i)
        EXPECT_GE(std::atan2(object->fanVertices()[i].y, object->fanVertices()[i].x),
                  std::atan2(object->fanVertices()[i + 1].y, object->fanVertices()[i + 1].x));
}

TEST_F(VxPObjectAssetLightTest, NothingIsComputedWithoutAWorldHiddenOffScreenOrWithoutRadius)
{
    VxPObjectAssetLight* unset = light(5.0f, false);
    // Replaces the world that light() had set with none.
    unset->initPhysics(nullptr, 1, 0);
    unset->update(0.016f);
    EXPECT_EQ(unset->fanVertexCount(), 0);

    // Far behind the screen: the world object's update hides it.
    VxPObjectAssetLight* far = light(5.0f, true, Vec2(-50000.0f, 300.0f));
    far->update(0.016f);
    EXPECT_FALSE(far->isVisible());
    EXPECT_EQ(far->fanVertexCount(), 0);
    EXPECT_FALSE(far->prepareFan());

    VxPObjectAssetLight* dark = light(0.0f, false);
    dark->update(0.016f);
    EXPECT_FALSE(dark->prepareFan());

    VxPObjectAssetLight* removed = light(5.0f, false);
    // A removed light no longer has a model, so there is no radius to compute a fan or a bounding
    // square from.
    removed->setState(VxPObject::kStateRemoved);
    EXPECT_EQ(removed->lightModel(), nullptr);
    removed->update(0.016f);
    EXPECT_EQ(removed->fanVertexCount(), 0);
    EXPECT_EQ(removed->boundingRect().size.width, 0.0f);
}

TEST_F(VxPObjectAssetLightTest, ASlowDeviceNeverComputesShadows)
{
    VxPSettingsController::getInstance()->setSlowDevice(true);
    VxPObjectAssetLight* object = light(5.0f, true);
    // The box is 2 m away and well in range, so with shadows its corners would add vertices. Five
    // means the plain square.
    box(b2Vec2(22.0f, 15.0f), 0.5f);
    object->update(0.016f);
    EXPECT_EQ(object->fanVertexCount(), 5);
}

TEST_F(VxPObjectAssetLightTest, WithShadowsAndNothingInRangeEveryCornerAddsItselfAndThePointAtTheRadius)
{
    VxPObjectAssetLight* object = light(5.0f, true);
    object->update(0.016f);
    const std::vector<Vec2> points = fan(object);
    // One centre plus two vertices for each of the four corners. A corner is about 141 pixels
    // away, beyond the radius of 100, so the second vertex lies on the same diagonal at 100 /
    // sqrt(2) = 70.7 on both axes.
    ASSERT_EQ(points.size(), 9u);
    const float d = 5.0f / std::sqrt(2.0f) * 20.0f;
    for (const Vec2& corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
        EXPECT_TRUE(contains(points, corner * 100.0f));
        EXPECT_TRUE(contains(points, corner * d));
    }
}

TEST_F(VxPObjectAssetLightTest, OnlyShadowCastingSolidFixturesStopRays)
{
    // Light at (20, 15) m; obstacles across the ray to the upper right corner.
    VxPObjectAssetLight* object = light(5.0f, true);
    const float d = 5.0f / std::sqrt(2.0f) * 20.0f;
    box(b2Vec2(22.0f, 17.0f), 0.3f, false);
    box(b2Vec2(22.0f, 17.0f), 0.3f, true, true);
    object->update(0.016f);
    // The sensor's corners are targets, but no ray stops at it.
    EXPECT_EQ(object->targetCount(), 8);
    EXPECT_EQ(object->fanVertexCount(), 1 + 8 * 2);
    EXPECT_TRUE(contains(fan(object), Vec2(d, d)));

    box(b2Vec2(22.0f, 17.0f), 0.3f, true);
    object->update(0.016f);
    // The solid box adds its four corners to the eight from before. It starts 1.7 m from the light
    // on both axes, which is where the diagonal ray now ends, at 34 pixels.
    EXPECT_EQ(object->targetCount(), 12);
    const std::vector<Vec2> points = fan(object);
    // The diagonal ray ends on the solid box's lower left corner.
    EXPECT_TRUE(contains(points, Vec2(1.7f, 1.7f) * 20.0f, 0.3f));
    EXPECT_FALSE(contains(points, Vec2(d, d)));
}

TEST_F(VxPObjectAssetLightTest, ARayPassingACornerKeepsTheCornerBeforeTheHitBehindIt)
{
    VxPObjectAssetLight* object = light(5.0f, true);
    // A box from (1, 1) to (2, 2) m from the light, and a wall whose lower
    // face lies at y = 3.5 m.
    box(b2Vec2(21.5f, 16.5f), 0.5f);
    b2PolygonShape wall;
    wall.SetAsBox(4.0f, 0.2f);
    fixture(b2Vec2(20.0f, 18.7f), wall, true);
    object->update(0.016f);
    const std::vector<Vec2> points = fan(object);
    // The corner searched for is the box's upper left one, at (1, 2) m or (20, 40) pixels.
    const auto corner = std::find_if(points.begin(), points.end(),
                                     [](const Vec2& p) { return p.fuzzyEquals(Vec2(20.0f, 40.0f), 0.01f); });
    ASSERT_NE(corner, points.end());
    ASSERT_NE(corner + 1, points.end());
    // Then the hit on the wall, along the ray just past the corner.
    EXPECT_NEAR((corner + 1)->x, 3.5f * 0.99646f / 2.00354f * 20.0f, 0.2f);
    EXPECT_NEAR((corner + 1)->y, 70.0f, 0.05f);
}

TEST_F(VxPObjectAssetLightTest, ACentreInsideAShadowCasterDrawsNothing)
{
    VxPObjectAssetLight* object = light(5.0f, true);
    box(b2Vec2(20.0f, 15.0f), 1.0f);
    object->update(0.016f);
    // Nothing but the centre vertex is left, too little for a triangle, so prepareFan() refuses.
    EXPECT_EQ(object->fanVertexCount(), 1);
    EXPECT_FALSE(object->prepareFan());

    b2CircleShape circle;
    circle.m_radius = 1.0f;
    // A second light at (50, 15) m, 30 m from the first box, so the circle alone encloses it.
    VxPObjectAssetLight* other = light(5.0f, true, Vec2(1000.0f, 300.0f));
    fixture(b2Vec2(50.2f, 15.0f), circle, true);
    other->update(0.016f);
    EXPECT_EQ(other->fanVertexCount(), 1);
}

TEST_F(VxPObjectAssetLightTest, ACircleAddsItsTwoTangentPoints)
{
    VxPObjectAssetLight* object = light(5.0f, true);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    fixture(b2Vec2(23.0f, 15.0f), circle, true);
    object->update(0.016f);
    // Four corners of the square and two tangent points. With distance 3 and radius 1 the points
    // lie at x = (9 - 1) / 3 m, about 53.3 pixels, and y = sqrt(8) / 3 m, about 18.9 pixels, to
    // either side.
    ASSERT_EQ(object->targetCount(), 6);
    // Tangents from (0, 0) to the circle of radius 1 at (3, 0): (8/3, ±sqrt(8)/3).
    const std::vector<Vec2> points = fan(object);
    const float x = 8.0f / 3.0f * 20.0f;
    const float y = std::sqrt(8.0f) / 3.0f * 20.0f;
    EXPECT_TRUE(contains(points, Vec2(x, y), 0.5f));
    EXPECT_TRUE(contains(points, Vec2(x, -y), 0.5f));
}

TEST_F(VxPObjectAssetLightTest, OnlyTheFirstEightyFixturesCount)
{
    VxPObjectAssetLight* object = light(5.0f, true);
    // Ten by ten small boxes, all within reach. The upper half is shifted by 0.3 m because box 55
    // would otherwise sit exactly on the light at (20, 15) and enclose its centre, which leaves no
    // fan.
    for (int i = 0; i < 100; ++i)
        box(b2Vec2(16.0f + (i % 10) * 0.8f, 11.0f + (i / 10) * 0.8f + (i >= 50 ? 0.3f : 0.0f)), 0.1f);
    object->update(0.016f);
    EXPECT_EQ(object->targetCount(), 4 + 80 * 4);
}

TEST_F(VxPObjectAssetLightTest, EightyOctagonsInRangeStayWithinTheFanCapacity)
{
    // 80 eight-sided polygons ask for up to 4 + 640 targets, two fan vertices each.
    VxPObjectAssetLight* crowded = light(30.0f, true, Vec2(800.0f, 300.0f));
    b2Vec2 octagon[8];
    // The step of 0.785398 is a quarter of pi, giving eight corners at 0.1 m from the middle.
    // Eight is also Box2D's default limit for a polygon.
    for (int k = 0; k < 8; ++k)
        octagon[k].Set(0.1f * std::cos(k * 0.785398f), 0.1f * std::sin(k * 0.785398f));
    b2PolygonShape shape;
    shape.Set(octagon, 8);
    for (int i = 0; i < 80; ++i) {
        // The octagons stand evenly on a circle of 25 m around the light, inside its radius of 30
        // m and nearly 2 m apart, so none covers the centre.
        const float angle = i * 6.2831853f / 80.0f;
        fixture(b2Vec2(40.0f + 25.0f * std::cos(angle), 15.0f + 25.0f * std::sin(angle)), shape, true);
    }
    crowded->update(0.016f);
    EXPECT_EQ(crowded->targetCount(), 4 + 80 * 8);
    // Two vertices for each of the 644 targets and the centre make 1289 at most. One place of the
    // capacity has to stay free for the vertex with which prepareFan() closes the fan.
    EXPECT_LE(crowded->fanVertexCount(), VxPObjectAssetLight::kCapacity - 1);
    EXPECT_TRUE(crowded->prepareFan());
}

TEST_F(VxPObjectAssetLightTest, TheBoundingSquareFollowsTheRadiusInGameFieldCoordinates)
{
    VxPObjectAssetLight* object = light(2.0f, false, Vec2(100.0f, 50.0f));
    const engine::Rect rect = object->boundingRect();
    // 2 m are 40 pixels, so the square starts at (100 - 40, 50 - 40) and is 80 wide.
    EXPECT_EQ(rect.origin, Vec2(60.0f, 10.0f));
    EXPECT_EQ(rect.size.width, 80.0f);

    // Inside a moved holder, the position is taken into the game field.
    Node* holder = Node::create();
    holder->setPosition(Vec2(1000.0f, 0.0f));
    m_field->addChild(holder);
    // The light keeps its local position of (100, 50), but the holder shifts it to x = 1100 on the
    // game field, so the square now starts at 1060.
    object->removeFromParentAndCleanup(false);
    holder->addChild(object);
    EXPECT_EQ(object->boundingRect().origin, Vec2(1060.0f, 10.0f));
}
