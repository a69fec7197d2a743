/*
 * Tests the check that decides whether a list of points may become a Box2D polygon, and the
 * fixture definition that carries a shape to a body. A table of hand-picked polygons fixes the
 * expected answers, then a seeded sweep feeds many nearly degenerate ones through the same check
 * and on into Box2D. The last test follows a shape from the definition, through a move, into a
 * fixture of a real world.
 */
#include "models/objects/VxFixtureDefinition.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct PolygonCase {
    std::string name;
    std::vector<b2Vec2> points;
    bool usable;
};

void PrintTo(const PolygonCase& c, std::ostream* os)
{
    *os << c.name;
}

class UsablePolygon : public testing::TestWithParam<PolygonCase> {};

TEST_P(UsablePolygon, AgreesWithWhatBox2DTakes)
{
    const PolygonCase& c = GetParam();
    bool usable = VxFixtureDefinition::isUsablePolygon(c.points.data(), static_cast<int>(c.points.size()));
    EXPECT_EQ(usable, c.usable);
    // Rejected points must not reach Set, which asserts on them. For accepted ones the hull may
    // have fewer corners than the input, so only the minimum of 3 is checked.
    if (usable) {
        b2PolygonShape shape;
        shape.Set(c.points.data(), static_cast<int>(c.points.size()));
        EXPECT_GE(shape.m_count, 3);
    }
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// ConcaveArrowWrapsToHull is usable because Box2D keeps the convex hull: (0.5, 1) lies inside the
// triangle of the other points and drops out. NineCorners is one over Box2D's limit of 8.
// Overflowing has finite coordinates, but its width is 3e38 + 3e38 = 6e38, above the float maximum
// of about 3.4e38, so differences between its points become infinite.
INSTANTIATE_TEST_SUITE_P(
    Rows, UsablePolygon,
    testing::Values(
        PolygonCase{"Triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        PolygonCase{"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        PolygonCase{"ConcaveArrowWrapsToHull", {{0, 0}, {2, 1}, {0, 2}, {0.5f, 1}}, true},
        PolygonCase{"EightCorners",
                    {{2, 0}, {1.4f, 1.4f}, {0, 2}, {-1.4f, 1.4f}, {-2, 0}, {-1.4f, -1.4f}, {0, -2}, {1.4f, -1.4f}},
                    true},
        PolygonCase{
            "NineCorners",
            {{2, 0}, {1.4f, 1.4f}, {0, 2}, {-1.4f, 1.4f}, {-2, 0}, {-1.4f, -1.4f}, {0, -2}, {1.4f, -1.4f}, {2, -0.5f}},
            false},
        PolygonCase{"TwoPoints", {{0, 0}, {1, 1}}, false}, PolygonCase{"NoPoints", {}, false},
        PolygonCase{"ThreeCollinear", {{0, 0}, {1, 1}, {2, 2}}, false},
        PolygonCase{"FourCollinear", {{0, 0}, {1, 0}, {3, 0}, {2, 0}}, false},
        PolygonCase{"AllEqual", {{1, 1}, {1, 1}, {1, 1}}, false},
        PolygonCase{"WeldsToTwo", {{0, 0}, {0.001f, 0}, {1, 1}}, false},
        PolygonCase{"TinyArea", {{0, 0}, {1, 0}, {0.5f, 0.00001f}}, false},
        PolygonCase{"Infinite", {{0, 0}, {kInf, 0}, {0, 1}}, false},
        PolygonCase{"NotANumber", {{0, 0}, {kNaN, 0}, {0, 1}}, false},
        PolygonCase{"Overflowing", {{-3e38f, -3e38f}, {3e38f, -3e38f}, {0, 3e38f}}, false}),
    [](const testing::TestParamInfo<PolygonCase>& info) { return info.param.name; });

// Whatever the test accepts must go through Box2D's polygon set-up and mass
// computation, which stop the process on a polygon they cannot take. Points
// on a coarse grid and on near-lines give many degenerate hulls.
TEST(UsablePolygonSweep, NothingAcceptedStopsBox2D)
{
    // The fixed seed repeats the same integer sequence on each run, so a failing round can be
    // found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int accepted = 0;
    for (int round = 0; round < 200000; ++round) {
        // Gives 3 to 8 points, which stays within the array of 8 below.
        int count = 3 + static_cast<int>(random() % 6);
        b2Vec2 points[8];
        int kind = static_cast<int>(random() % 3);
        for (int i = 0; i < count; ++i) {
            if (kind == 0) {
                // Only 4 x 4 positions exist, so repeated and collinear points are common.
                points[i].Set(static_cast<float>(random() % 4) * 0.003f, static_cast<float>(random() % 4) * 0.0025f);
            } else if (kind == 1) {
                float t = static_cast<float>(random() % 1000) * 0.001f;
                // The points follow y = 2x with an offset of at most about 2e-7, which leaves
                // hulls with almost no area.
                points[i].Set(t, 2.0f * t + static_cast<float>(random() % 3) * 1e-7f);
            } else {
                points[i].Set(unit(random) * 1e-3f, unit(random) * 1e-3f);
            }
        }
        if (VxFixtureDefinition::isUsablePolygon(points, count)) {
            ++accepted;
            b2PolygonShape shape;
            shape.Set(points, count);
            b2MassData mass;
            shape.ComputeMass(&mass, 1.0f);
        }
    }
    // Guards against a check that refuses everything, which would pass the loop without ever
    // reaching Box2D.
    EXPECT_GT(accepted, 0);
}

TEST(FixtureDefinition, StartsWithBox2DDefaultsAndKeepsItsShapeWhenMoved)
{
    VxFixtureDefinition definition;
    EXPECT_FALSE(definition.hasShape());
    EXPECT_EQ(definition.def().shape, nullptr);
    EXPECT_FLOAT_EQ(definition.def().friction, 0.2f);
    EXPECT_EQ(definition.def().restitution, 0.0f);
    EXPECT_EQ(definition.def().density, 0.0f);
    EXPECT_FALSE(definition.def().isSensor);
    EXPECT_EQ(definition.def().filter.categoryBits, 0x0001);
    EXPECT_EQ(definition.def().filter.maskBits, 0xFFFF);
    EXPECT_EQ(definition.def().filter.groupIndex, 0);

    auto circle = std::make_unique<b2CircleShape>();
    circle->m_radius = 2.0f;
    definition.setShape(std::move(circle));
    VxFixtureDefinition moved = std::move(definition);
    ASSERT_TRUE(moved.hasShape());
    // The raw pointer in the Box2D definition must still match the owned shape after the move, or
    // CreateFixture would read through a stale one.
    EXPECT_EQ(moved.def().shape, moved.shape());

    b2World world(b2Vec2(0, -10));
    b2BodyDef bodyDef;
    b2Body* body = world.CreateBody(&bodyDef);
    b2Fixture* fixture = body->CreateFixture(&moved.def());
    ASSERT_NE(fixture, nullptr);
    // CreateFixture clones the shape, so this radius is read from the fixture's own copy.
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 2.0f);
}

} // namespace
