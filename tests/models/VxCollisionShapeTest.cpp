/*
 * Tests the polygon and circle shapes, from their editable points to the Box2D fixtures made of
 * them. Points are held in pixels; a fixture has them scaled, multiplied by 0.05 and with y turned
 * round, and it has no shape when Box2D could not use the result. The fixture tests pass accepted
 * shapes on to a real world, so a shape that is wrongly accepted shows up there. Further tests
 * cover the point operations with their change events, setting a box, convexity, and reading,
 * writing and copying. The controller is shared by all tests and is emptied around each of them.
 */
#include "core/VxKeyTable.h"
#include "core/VxModelController.h"
#include "core/VxPackContext.h"
#include "models/resources/VxModelCircle.h"
#include "models/resources/VxModelPolygon.h"
#include "support/KeyTableSupport.h"
#include "support/VxTestModel.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;

// The creator returns the base type, hence the cast. The points go through addPoint one by one, so
// the shape's own rules for adding apply.
std::shared_ptr<VxModelPolygon> polygonOf(const std::vector<Vec2>& points)
{
    auto polygon = std::static_pointer_cast<VxModelPolygon>(createVxModelPolygon());
    for (const Vec2& point : points) {
        polygon->addPoint(point, true);
    }
    return polygon;
}

// A circle uses two points, the centre and a point on the rim, and ignores a third. A longer list
// given here therefore ends up as its first two points.
std::shared_ptr<VxModelCircle> circleOf(const std::vector<Vec2>& points)
{
    auto circle = std::static_pointer_cast<VxModelCircle>(createVxModelCircle());
    for (const Vec2& point : points) {
        circle->addPoint(point, true);
    }
    return circle;
}

class CollisionShapes : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

TEST_F(CollisionShapes, IdentityAndKindTree)
{
    auto polygon = createVxModelPolygon();
    auto circle = createVxModelCircle();
    EXPECT_EQ(polygon->className(), "VxModelPolygon");
    EXPECT_EQ(circle->className(), "VxModelCircle");
    // The relation runs one way: a circle counts as a polygon, a polygon not as a circle. Code
    // that accepts polygons by kind must therefore expect circles too.
    EXPECT_TRUE(circle->isKindOf(VxModelPolygon::staticTypeHash()));
    EXPECT_TRUE(circle->isKindOf(VxModel::staticTypeHash()));
    EXPECT_FALSE(polygon->isKindOf(VxModelCircle::staticTypeHash()));
    EXPECT_EQ(polygon->name(), "");
    // Only "Name": the points are fields of their own.
    EXPECT_EQ(polygon->attributeCount(), 1u);
}

// ---------------------------------------------------------------------------
// Fixtures

struct FixtureCase {
    // Also used as the test name, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    bool circle;
    std::vector<Vec2> points;
    float scaleX;
    float scaleY;
    // Polygon: the expected vertices as a set; circle: {position, (radius, 0)}.
    bool hasShape;
    // In Box2D units, not pixels: 40 pixels at scale 1 are 2, and 20 pixels in y are -1.
    std::vector<Vec2> expected;
};

void PrintTo(const FixtureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes the parameter through the interface class, so that it can also inherit the clearing of the
// controller from CollisionShapes.
class Fixture : public CollisionShapes, public testing::WithParamInterface<FixtureCase> {};

// Compares without regard to order, because Box2D arranges the corners itself when it builds the
// hull. It checks one direction only, so the caller has to compare the number of corners as well.
bool containsNear(const std::vector<Vec2>& points, const b2Vec2& v)
{
    for (const Vec2& p : points) {
        if (std::fabs(p.x - v.x) < 1e-5f && std::fabs(p.y - v.y) < 1e-5f) {
            return true;
        }
    }
    return false;
}

TEST_P(Fixture, BuildsTheShapeOrNone)
{
    const FixtureCase& c = GetParam();
    std::shared_ptr<VxModelPolygon> shape = c.circle ? circleOf(c.points) : polygonOf(c.points);
    if (c.circle) {
        // circleOf stops at two points; the cases with more fill the fields
        // through the polygon's own operation.
        for (std::size_t i = 2; i < c.points.size(); ++i) {
            shape->VxModelPolygon::addPoint(c.points[i], true);
        }
    }
    // The question and the construction must agree for each row; a caller may ask first and then
    // rely on getting a shape.
    EXPECT_EQ(shape->canCreateFixture(c.scaleX, c.scaleY), c.hasShape);
    VxFixtureDefinition definition = shape->createFixtureDef(c.scaleX, c.scaleY);
    // These are Box2D's own defaults for friction and filter mask. They are checked before the
    // shape, so they hold for a refused shape too.
    EXPECT_FLOAT_EQ(definition.def().friction, 0.2f);
    EXPECT_EQ(definition.def().filter.maskBits, 0xFFFF);
    ASSERT_EQ(definition.hasShape(), c.hasShape);
    if (!c.hasShape) {
        // A refused shape leaves a null pointer in the definition. Box2D needs a shape to create a
        // fixture, so the row ends here.
        EXPECT_EQ(definition.def().shape, nullptr);
        return;
    }
    // The Box2D definition points at the shape held by the wrapper and does not own a copy. The
    // wrapper therefore has to stay alive until CreateFixture, which clones the shape.
    ASSERT_EQ(definition.def().shape, definition.shape());
    // For points (10, 0) and (40, 0) at scale 1 the position is 10 * 0.05 = 0.5 and the radius 30
    // * 0.05 = 1.5. With x scale -2 and y scale 3 the position becomes -1 and the radius 3: the
    // radius takes the size of the x scale without its sign. With a centre alone, the rim counts
    // as the origin, so (10, 10) gives a radius of sqrt(200) * 0.05.
    if (c.circle) {
        ASSERT_EQ(definition.shape()->GetType(), b2Shape::e_circle);
        auto* circle = static_cast<const b2CircleShape*>(definition.shape());
        EXPECT_NEAR(circle->m_p.x, c.expected[0].x, 1e-5f);
        EXPECT_NEAR(circle->m_p.y, c.expected[0].y, 1e-5f);
        EXPECT_NEAR(circle->m_radius, c.expected[1].x, 1e-5f);
    } else {
        ASSERT_EQ(definition.shape()->GetType(), b2Shape::e_polygon);
        auto* polygon = static_cast<const b2PolygonShape*>(definition.shape());
        EXPECT_FLOAT_EQ(polygon->m_radius, b2_polygonRadius);
        // Must hold before the loop: together with the equal count, finding each corner in the
        // expected set rules out a dropped one.
        ASSERT_EQ(polygon->m_count, static_cast<int>(c.expected.size()));
        for (int i = 0; i < polygon->m_count; ++i) {
            EXPECT_TRUE(containsNear(c.expected, polygon->m_vertices[i]))
                << polygon->m_vertices[i].x << ", " << polygon->m_vertices[i].y;
        }
    }
    // Box2D takes it.
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&bodyDef);
    // The default density is 0, which would leave the mass computation out. With 1 Box2D has to
    // work out mass and inertia from the shape, the step where a degenerate one does harm.
    definition.def().density = 1.0f;
    EXPECT_NE(body->CreateFixture(&definition.def()), nullptr);
    world.Step(1.0f / 60.0f, 8, 3);
}

const std::vector<Vec2> kTriangle = {{0, 0}, {40, 0}, {0, 20}};
// Eight corners are the most that a Box2D polygon takes by default, so this is the largest shape
// that must still be accepted. 28 pixels become 1.4.
const std::vector<Vec2> kOctagon = {{40, 0}, {28, 28}, {0, 40}, {-28, 28}, {-40, 0}, {-28, -28}, {0, -40}, {28, -28}};
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Twelve points at steps of 30 degrees (0.5235988 radians) on a circle of radius 40. The outline
// is convex and its corners are well apart, so just their number speaks against it.
std::vector<Vec2> twelveCorners()
{
    std::vector<Vec2> points;
    for (int i = 0; i < 12; ++i) {
        float angle = static_cast<float>(i) * 0.5235988f;
        points.emplace_back(40.0f * std::cos(angle), 40.0f * std::sin(angle));
    }
    return points;
}

// The near duplicates show that closeness is judged after scaling: points 0.5 pixels apart are
// 0.025 at scale 1 and refused, but 0.1 at scale 4 and accepted. A scale of 0 flattens the
// triangle to a line and is refused for that, as are collinear points and a hull of almost no
// area. A negative scale merely mirrors the shape: x 40 at scale -2 gives -4.
INSTANTIATE_TEST_SUITE_P(
    Rows, Fixture,
    testing::Values(
        FixtureCase{"TriangleAtScaleOne", false, kTriangle, 1, 1, true, {{0, 0}, {2, 0}, {0, -1}}},
        FixtureCase{"TriangleAtScaleTwoOne", false, kTriangle, 2, 1, true, {{0, 0}, {4, 0}, {0, -1}}},
        FixtureCase{"TriangleMirrored", false, kTriangle, -2, 1, true, {{0, 0}, {-4, 0}, {0, -1}}},
        FixtureCase{"EightCorners",
                    false,
                    kOctagon,
                    1,
                    1,
                    true,
                    {{2, 0}, {1.4f, -1.4f}, {0, -2}, {-1.4f, -1.4f}, {-2, 0}, {-1.4f, 1.4f}, {0, 2}, {1.4f, 1.4f}}},
        FixtureCase{"TwelveCorners", false, twelveCorners(), 1, 1, false, {}},
        FixtureCase{"ThreeCollinear", false, {{0, 0}, {20, 20}, {40, 40}}, 1, 1, false, {}},
        FixtureCase{"ZeroAreaHull", false, {{0, 0}, {40, 0}, {20, 0.00001f}, {10, 0}}, 1, 1, false, {}},
        FixtureCase{"TwoPoints", false, {{0, 0}, {10, 10}}, 1, 1, false, {}},
        FixtureCase{"NoPoints", false, {}, 1, 1, false, {}},
        FixtureCase{"NearDuplicatesAtScaleOne", false, {{0, 0}, {0.5f, 0}, {20, 10}, {0, 20}}, 1, 1, false, {}},
        FixtureCase{"NearDuplicatesApartAtScaleFour",
                    false,
                    {{0, 0}, {0.5f, 0}, {20, 10}, {0, 20}},
                    4,
                    4,
                    true,
                    {{0, 0}, {0.1f, 0}, {4, -2}, {0, -4}}},
        FixtureCase{"ZeroScale", false, kTriangle, 0, 1, false, {}},
        FixtureCase{"NotANumber", false, {{0, 0}, {kNaN, 0}, {0, 20}}, 1, 1, false, {}},
        FixtureCase{"CircleAtScaleOne", true, {{10, 0}, {40, 0}}, 1, 1, true, {{0.5f, 0}, {1.5f, 0}}},
        FixtureCase{"CircleFollowsXScaleOnly", true, {{10, 0}, {40, 0}}, -2, 3, true, {{-1, 0}, {3, 0}}},
        FixtureCase{
            "CircleWithCentreOnly", true, {{10, 10}}, 1, 1, true, {{0.5f, -0.5f}, {std::sqrt(200.0f) * 0.05f, 0}}},
        FixtureCase{"CircleWithThreePoints", true, {{10, 0}, {40, 0}, {0, 0}}, 1, 1, true, {{0.5f, 0}, {1.5f, 0}}},
        FixtureCase{"EmptyCircle", true, {}, 1, 1, false, {}},
        FixtureCase{"CircleNotANumber", true, {{kNaN, 0}, {40, 0}}, 1, 1, false, {}},
        // Far from the body's origin the inertia about the shape's centre is
        // lost to rounding.
        FixtureCase{"FarOffBox",
                    false,
                    {{100000, 100000}, {100010, 100000}, {100010, 100010}, {100000, 100010}},
                    1,
                    1,
                    false,
                    {}},
        FixtureCase{"FarOffCircle", true, {{100000, 0}, {100010, 0}}, 1, 1, false, {}}),
    [](const testing::TestParamInfo<FixtureCase>& info) { return info.param.name; });

TEST_F(CollisionShapes, WhateverDistanceABoxLiesAtBox2DTakesWhatIsAccepted)
{
    // A 10 x 10 pixel box ever further from its body's origin, with a low and
    // a usual density: Box2D gets only what it can give a mass.
    bool refusedFarOff = false;
    // The distance triples from 10: 30, 90, 270, 810, 2430 and on to about 5.3 million pixels.
    // Boxes up to 810 have to be accepted, since a refusal is allowed just beyond 1000.
    for (float distance = 10.0f; distance <= 1e7f; distance *= 3.0f) {
        for (const float density : {0.1f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << distance << " px, density " << density);
            auto box = polygonOf({{distance, distance},
                                  {distance + 10, distance},
                                  {distance + 10, distance + 10},
                                  {distance, distance + 10}});
            VxFixtureDefinition definition = box->createFixtureDef(1, 1);
            if (!definition.hasShape()) {
                // Remembers a refusal at 100000 pixels or more. Without this flag the test would
                // also pass if no box were refused at all, and the limit would go untested.
                refusedFarOff = refusedFarOff || distance >= 1e5f;
                EXPECT_GT(distance, 1000.0f);
                continue;
            }
            b2World world(b2Vec2(0.0f, -10.0f));
            b2BodyDef bodyDef;
            bodyDef.type = b2_dynamicBody;
            b2Body* body = world.CreateBody(&bodyDef);
            // The density is set after the definition was made, so the decision to accept the
            // shape cannot know it. What is accepted must therefore work for the low density as
            // well as for the usual one.
            definition.def().density = density;
            ASSERT_NE(body->CreateFixture(&definition.def()), nullptr);
            // Box2D derives the inertia about the centre of mass by subtracting a term that grows
            // with the square of the distance. Far out, the small remainder drowns in float
            // rounding, which is why such boxes have to be refused beforehand.
            EXPECT_GT(body->GetInertia(), 0.0f);
            world.Step(1.0f / 60.0f, 8, 3);
        }
    }
    EXPECT_TRUE(refusedFarOff);
}

// A polygon of a further kind is always a 64 x 64 pixel box.
class VxTestPolygonKind : public VxModelPolygon {
public:
    VxTestPolygonKind() : VxModelPolygon("kind") {}
    // This name and the type hash below give the class an identity of its own. With the inherited
    // versions an object would pass for a plain polygon, and the test would follow the polygon's
    // path.
    std::string className() const override { return "VxTestPolygonKind"; }
    std::uint32_t typeHash() const override { return typeHashOf<VxTestPolygonKind>(); }
};

TEST_F(CollisionShapes, FurtherKindsGiveTheDefaultBox)
{
    auto kind = std::make_shared<VxTestPolygonKind>();
    // The object comes from make_shared and not from a creator function, so the test has to hand
    // it the reference to itself.
    kind->setSelfReference(kind);
    EXPECT_FALSE(kind->canCreateFixture(1, 1));
    // One point is enough here, although a plain polygon needs three: the box does not depend on
    // the points, they just must not be empty.
    kind->addPoint(Vec2(5, 5), true);
    EXPECT_TRUE(kind->canCreateFixture(1, 1));
    VxFixtureDefinition definition = kind->createFixtureDef(1, 1);
    ASSERT_TRUE(definition.hasShape());
    auto* box = static_cast<const b2PolygonShape*>(definition.shape());
    ASSERT_EQ(box->m_count, 4);
    // Half of 64 pixels is 32, and 32 * 0.05 is 1.6. The absolute value is taken so that the test
    // does not depend on which corner comes first.
    EXPECT_FLOAT_EQ(std::fabs(box->m_vertices[0].x), 1.6f);
    EXPECT_FLOAT_EQ(std::fabs(box->m_vertices[0].y), 1.6f);
}

// The ninth point, 0.01 from the first, is beyond the limit and goes unnoticed. Moving the eighth
// to 0.04 brings a close pair inside it. With a count of 7 that same point is left out again, so
// the smaller of count and eight applies.
TEST_F(CollisionShapes, NearDuplicatesLookAtTheFirstEightPointsOnly)
{
    std::vector<Vec2> points = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {0.01f, 0}};
    EXPECT_FALSE(VxModelPolygon::hasNearDuplicates(points.data(), points.size()));
    points[7] = Vec2(0.04f, 0.0f);
    EXPECT_TRUE(VxModelPolygon::hasNearDuplicates(points.data(), points.size()));
    EXPECT_FALSE(VxModelPolygon::hasNearDuplicates(points.data(), 7));
}

// ---------------------------------------------------------------------------
// Point operations

TEST_F(CollisionShapes, PolygonPointOperations)
{
    auto polygon = polygonOf({{1, 1}, {2, 2}});
    VxRecordingListener listener;
    polygon->addListener(&listener);
    const std::string changed = "modelChanged " + std::to_string(polygon->id());

    polygon->insertPoint(5, Vec2(9, 9), false); // beyond the count: nothing
    polygon->insertPoint(-1, Vec2(9, 9), false);
    polygon->insertPoint(2, Vec2(3, 3), false); // at the count: appended silently
    EXPECT_TRUE(listener.events.empty());
    // From here the list goes from 0, 1, 2, 3 to 0, 5, 2, 3 and then to 5, 2, 3. The calls with
    // index 4 and the second removal, with index 3 on three points, lie outside and change
    // nothing.
    polygon->insertPoint(0, Vec2(0, 0), false);
    EXPECT_EQ(polygon->points(), (std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    polygon->setPoint(1, Vec2(5, 5), false);
    polygon->setPoint(4, Vec2(7, 7), false);
    polygon->removePoint(0, false);
    polygon->removePoint(3, false);
    EXPECT_EQ(polygon->points(), (std::vector<Vec2>{{5, 5}, {2, 2}, {3, 3}}));
    EXPECT_EQ(polygon->pointAt(1), Vec2(2, 2));
    // Reading outside the list gives a default point and does not fail, for an index that is too
    // high as well as for a negative one.
    EXPECT_EQ(polygon->pointAt(3), Vec2());
    EXPECT_EQ(polygon->pointAt(-1), Vec2());
    // Three events for the insertion, the change and the removal that had a valid index; the calls
    // without effect must not report a change.
    EXPECT_EQ(listener.events, (std::vector<std::string>{changed, changed, changed}));

    Vec2 scaled[2];
    // The third point does not fit the array of two, so the result tells how many were written.
    // (5, 5) with factors 2 and -1 gives (10, -5); the points stay in pixels here.
    EXPECT_EQ(polygon->scaledPoints(scaled, 2, 2.0f, -1.0f), 2u);
    EXPECT_EQ(scaled[0], Vec2(10, -5));
    EXPECT_EQ(scaled[1], Vec2(4, -2));

    listener.events.clear();
    polygon->clearPoints(false);
    // The second call finds no points and must send no event, so one event is expected for both.
    polygon->clearPoints(false);
    EXPECT_TRUE(polygon->isEmpty());
    EXPECT_EQ(listener.events, (std::vector<std::string>{changed}));
    polygon->removeListener(&listener);
}

TEST_F(CollisionShapes, CircleKeepsCentreAndRim)
{
    auto circle = circleOf({});
    VxRecordingListener listener;
    circle->addListener(&listener);
    const std::string changed = "modelChanged " + std::to_string(circle->id());

    EXPECT_EQ(circle->radius(), 0.0f);
    circle->removePoint(0, false); // empty: nothing at all
    EXPECT_TRUE(listener.events.empty());
    // On an empty circle neither the index nor the position counts: it gets a default centre at
    // the origin and a rim point 30 to the right.
    circle->insertPoint(7, Vec2(100, 100), false);
    EXPECT_EQ(circle->points(), (std::vector<Vec2>{{0, 0}, {30, 0}}));
    circle->insertPoint(0, Vec2(100, 100), false); // has points: nothing
    circle->addPoint(Vec2(1, 1), false);           // two already: nothing
    EXPECT_EQ(circle->pointCount(), 2u);
    // Moving the centre takes the rim along, so the radius stays 30: (0, 0) to (10, 5) shifts the
    // rim from (30, 0) to (40, 5).
    circle->setPoint(0, Vec2(10, 5), false);
    EXPECT_EQ(circle->points(), (std::vector<Vec2>{{10, 5}, {40, 5}}));
    EXPECT_EQ(circle->center(), Vec2(10, 5));
    EXPECT_FLOAT_EQ(circle->radius(), 30.0f);
    // Moving the rim leaves the centre in place and so changes the radius, here to the distance
    // from (10, 5) to (10, 25), which is 20.
    circle->setPoint(1, Vec2(10, 25), false);
    EXPECT_FLOAT_EQ(circle->radius(), 20.0f);
    // A circle is convex with its two points, whereas the turn test for polygons answers false for
    // two.
    EXPECT_TRUE(circle->isConvex());
    // Removing from a circle drops both points, whatever the index, since one without the other
    // would be no full circle. This is the last of the four events expected below.
    circle->removePoint(5, false);
    EXPECT_TRUE(circle->isEmpty());
    EXPECT_EQ(listener.events, (std::vector<std::string>{changed, changed, changed, changed}));
    circle->removeListener(&listener);
}

struct BoxCase {
    std::string name;
    bool circle;
    std::vector<Vec2> before;
    Size size;
    Vec2 offset;
    // The complete point list after the call, including the points that were there before, because
    // a polygon keeps them and adds the four corners behind.
    std::vector<Vec2> after;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetBox : public CollisionShapes, public testing::WithParamInterface<BoxCase> {};

TEST_P(SetBox, AppendsTheBoxCorners)
{
    const BoxCase& c = GetParam();
    std::shared_ptr<VxModelPolygon> shape = c.circle ? circleOf(c.before) : polygonOf(c.before);
    VxRecordingListener listener;
    shape->addListener(&listener);
    shape->setBox(c.size, c.offset, false);
    EXPECT_EQ(shape->points(), c.after);
    // One event per call, not one per corner. It is also sent for a circle that already has points
    // and stays unchanged.
    EXPECT_EQ(listener.events.size(), 1u);
    shape->removeListener(&listener);
}

// The offset is subtracted. A size of 50 x 20 has half sides 25 and 10, so with offset (5, 5) x
// runs from -30 to 20 and y from -15 to 5. If one side is 0, the whole default box of 120 x 80 is
// used, not just that side. For the circle, offset (5, -5) puts the centre at (-5, 5) and the rim
// at -5 + 14 = 9.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetBox,
    testing::Values(
        BoxCase{"DefaultBox", false, {}, Size(0, 0), Vec2(0, 0), {{-60, -40}, {60, -40}, {60, 40}, {-60, 40}}},
        BoxCase{"OneSideZero", false, {}, Size(50, 0), Vec2(0, 0), {{-60, -40}, {60, -40}, {60, 40}, {-60, 40}}},
        BoxCase{"SizedAndOffset", false, {}, Size(50, 20), Vec2(5, 5), {{-30, -15}, {20, -15}, {20, 5}, {-30, 5}}},
        BoxCase{"AfterExistingPoints",
                false,
                {{1, 2}},
                Size(2, 2),
                Vec2(0, 0),
                {{1, 2}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
        BoxCase{"CircleFromSize", true, {}, Size(50, 20), Vec2(0, 0), {{0, 0}, {14, 0}}},
        BoxCase{"CircleDefault", true, {}, Size(0, 0), Vec2(0, 0), {{0, 0}, {30, 0}}},
        BoxCase{"CircleOffset", true, {}, Size(50, 20), Vec2(5, -5), {{-5, 5}, {9, 5}}},
        BoxCase{"CircleKeepsItsPoints", true, {{1, 1}, {4, 1}}, Size(50, 20), Vec2(0, 0), {{1, 1}, {4, 1}}}),
    [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

struct ConvexCase {
    std::string name;
    std::vector<Vec2> points;
    bool convex;
};

void PrintTo(const ConvexCase& c, std::ostream* os)
{
    *os << c.name;
}

class Convexity : public CollisionShapes, public testing::WithParamInterface<ConvexCase> {};

TEST_P(Convexity, FollowsTheTurnTest)
{
    EXPECT_EQ(polygonOf(GetParam().points)->isConvex(), GetParam().convex);
}

// Either winding is convex as long as the turns do not change direction. The arrow head's cross
// products are 100, 35, -30 and 35, so it fails at the dent. In the tiny shape the signs differ
// too, but no product exceeds 0.02 and they count as straight. Products of values near 3e38 do not
// fit a float, so the test needs a wider type for them.
INSTANTIATE_TEST_SUITE_P(
    Rows, Convexity,
    testing::Values(ConvexCase{"TwoPoints", {{0, 0}, {10, 0}}, false},
                    ConvexCase{"SquareCounterClockwise", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
                    ConvexCase{"SquareClockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true},
                    ConvexCase{"ArrowHead", {{0, 0}, {10, 5}, {0, 10}, {3, 5}}, false},
                    ConvexCase{"Triangle", {{0, 0}, {10, 0}, {0, 10}}, true},
                    ConvexCase{"TinyTurnsCountAsStraight", {{0, 0}, {0.1f, 0.1f}, {0.2f, 0}, {0.1f, 0.05f}}, true},
                    ConvexCase{"HugeValuesDoNotOverflow", {{0, 0}, {3e38f, 0}, {3e38f, 3e38f}, {0, 3e38f}}, true}),
    [](const testing::TestParamInfo<ConvexCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Reading and writing

class ShapeRecords : public CollisionShapes {
protected:
    void SetUp() override
    {
        // The override hides the base version, so it has to be called here for the controller to
        // be emptied as in the other tests.
        CollisionShapes::SetUp();
        installStandardKeys({"points", "oneWayCollisionVector"});
    }
};

// Wraps whatever the writer packs as the value of "points", so a test can put something there that
// is no list of points at all.
msgpack::object_handle polygonRecord(const VxPackWriter& writePoints)
{
    return packed([&](msgpack::packer<msgpack::sbuffer>& packer) {
        packer.pack_map(1);
        packer.pack(keyIdForUnpacking("points"));
        writePoints(packer);
    });
}

TEST_F(ShapeRecords, ReadsAtMostEightPoints)
{
    msgpack::object_handle record = packed([](msgpack::packer<msgpack::sbuffer>& packer) {
        packer.pack_map(2);
        packer.pack(keyIdForUnpacking("points"));
        packer.pack_array(10);
        // Ten points are offered and the first eight kept; the surplus is dropped without an
        // error, and the key after the list is still read correctly. Whole numbers and floats are
        // mixed on purpose, as both are accepted for a coordinate: the last point kept is (7,
        // 7.5).
        for (int i = 0; i < 10; ++i) {
            packer.pack_array(2);
            packer.pack(i);
            packer.pack(static_cast<float>(i) + 0.5f);
        }
        packer.pack(keyIdForUnpacking("oneWayCollisionVector"));
        packer.pack_array(2);
        packer.pack(0);
        packer.pack(-1.0);
    });
    auto polygon = polygonOf({});
    polygon->unpackAttributes(VxPackContext::fromObject(record.get()));
    ASSERT_EQ(polygon->pointCount(), 8u);
    EXPECT_EQ(polygon->pointAt(7), Vec2(7.0f, 7.5f));
    EXPECT_EQ(polygon->oneWayCollisionVector(), Vec2(0.0f, -1.0f));
}

TEST_F(ShapeRecords, MalformedPointsAreATypeError)
{
    // The three ways to be wrong: a number where the list belongs, a point with three coordinates,
    // and a point with text for a coordinate.
    const std::vector<VxPackWriter> writers = {
        [](msgpack::packer<msgpack::sbuffer>& p) { p.pack(3); },
        [](msgpack::packer<msgpack::sbuffer>& p) {
            p.pack_array(1);
            p.pack_array(3);
            p.pack(1);
            p.pack(2);
            p.pack(3);
        },
        [](msgpack::packer<msgpack::sbuffer>& p) {
            p.pack_array(1);
            p.pack_array(2);
            p.pack("x");
            p.pack(2);
        },
    };
    for (const VxPackWriter& write : writers) {
        auto polygon = polygonOf({{1, 1}});
        msgpack::object_handle record = polygonRecord(write);
        EXPECT_THROW(polygon->unpackAttributes(VxPackContext::fromObject(record.get())), msgpack::type_error);
        // A failed read must leave the old points alone, so reading may not clear or change them
        // before the whole list has proved valid.
        EXPECT_EQ(polygon->points(), (std::vector<Vec2>{{1, 1}}));
    }
}

TEST_F(ShapeRecords, RoundTripAndCopiesKeepBothFields)
{
    msgpack::object_handle withVector = packed([](msgpack::packer<msgpack::sbuffer>& packer) {
        packer.pack_map(1);
        packer.pack(keyIdForUnpacking("oneWayCollisionVector"));
        packer.pack_array(2);
        packer.pack(1.0f);
        packer.pack(0.0f);
    });
    auto circle = circleOf({{3, 4}, {6, 8}});
    // The record holds the vector alone, and the circle keeps the points it had: a key that is not
    // in the record leaves its field as it is.
    circle->unpackAttributes(VxPackContext::fromObject(withVector.get()));

    // The written objects take their memory from this zone, so it is declared first and has to
    // outlive the context and each object taken from it.
    msgpack::zone zone;
    VxPackContext written(&zone);
    circle->packAttributes(written);
    msgpack::object_handle reread_ = reread(written.toObject());
    // Starts without points and with no vector set, so that whatever matches below has come
    // through the record.
    auto read = circleOf({});
    read->unpackAttributes(VxPackContext::fromObject(reread_.get()));
    EXPECT_EQ(read->points(), circle->points());
    EXPECT_EQ(read->oneWayCollisionVector(), Vec2(1, 0));

    auto copy = std::static_pointer_cast<VxModelPolygon>(circle->clone(false, false));
    // The pointer is of the base type, yet the copy has to be a real circle, or its two points
    // would later be taken for an invalid polygon.
    EXPECT_EQ(copy->className(), "VxModelCircle");
    EXPECT_EQ(copy->points(), circle->points());
    EXPECT_EQ(copy->oneWayCollisionVector(), Vec2(1, 0));
}

} // namespace
