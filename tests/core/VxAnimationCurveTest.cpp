/*
 * Checks animation curves from evaluation to storage: how a value is found between points, how
 * adding and copying shape the handles, and how curves and maps of curves pass through
 * MessagePack. Curves from curveOf() bypass addPoint(), so they keep the order, duplicates and
 * handles they are given. Curves from readCurve() come from raw bytes with numeric keys, which is
 * why the fixture installs the standard key table before each test.
 */
#include "core/attributes/VxAnimationCurve.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Handles equal to the value make the curve level at the point, so a Bezier segment between two
// such points eases in and out.
VxCurvePoint flatPoint(float x, float y)
{
    VxCurvePoint point;
    point.inHandle = y;
    point.x = x;
    point.y = y;
    point.outHandle = y;
    return point;
}

VxAnimationCurve curveOf(std::int32_t mode, std::vector<VxCurvePoint> points)
{
    VxAnimationCurve curve;
    curve.setMode(mode);
    // Written straight into the curve, with no sorting, merging or smoothing.
    curve.points() = std::move(points);
    return curve;
}

class VxAnimationCurveTest : public testing::Test {
protected:
    void SetUp() override
    {
        setCollectingKeys(false);
        installStandardKeys();
    }

    // Reads a curve from MessagePack bytes of its "animation" map.
    VxAnimationCurve readCurve(const std::string& bytes)
    {
        // Held in the fixture so that the unpacked objects outlive this call. The next call
        // replaces them.
        handle = msgpack::unpack(bytes.data(), bytes.size());
        VxAnimationCurve curve;
        curve.unpackAttributes(VxPackContext::fromObject(handle.get()));
        return curve;
    }

    msgpack::object_handle handle;
};

} // namespace

TEST_F(VxAnimationCurveTest, EvaluatesBezierAndLinearSegments)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::int32_t mode;
        float x;
        float expected;
    };
    // At 0.25 the Bezier case has control values 0, 0, 10, 10, giving 10 * (3 * 0.0625 - 2 *
    // 0.015625) = 1.5625, where linear gives 2.5. Inputs outside the points take the nearest end's
    // value; NaN in linear mode and the unknown mode 7 give 0.
    const Case cases[] = {
        {kCurveBezier, 0.5f, 5.0f},  {kCurveLinear, 0.5f, 5.0f},  {kCurveBezier, 0.25f, 1.5625f},
        {kCurveLinear, 0.25f, 2.5f}, {kCurveBezier, -3.0f, 0.0f}, {kCurveBezier, 1.0f, 10.0f},
        {kCurveBezier, 7.0f, 10.0f}, {kCurveLinear, nan, 0.0f},   {7, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        VxAnimationCurve curve = curveOf(c.mode, {flatPoint(0, 0), flatPoint(1, 10)});
        EXPECT_FLOAT_EQ(curve.valueAt(c.x), c.expected) << "mode " << c.mode << " at " << c.x;
    }
    // No points give 0, and a single point gives its own value even far outside its time.
    EXPECT_EQ(VxAnimationCurve().valueAt(1.0f), 0.0f);
    EXPECT_EQ(curveOf(kCurveBezier, {flatPoint(5, 3)}).valueAt(-100.0f), 3.0f);
}

TEST_F(VxAnimationCurveTest, UnsortedPointsAreScannedInStoredOrder)
{
    // Keys at 0, 2, 1: the scan stops at 2 for inputs below 2.
    VxAnimationCurve curve = curveOf(kCurveLinear, {flatPoint(0, 0), flatPoint(2, 20), flatPoint(1, 100)});
    // Halfway from (0, 0) to (2, 20), so 10; the key stored at time 1 with value 100 is not
    // reached.
    EXPECT_FLOAT_EQ(curve.valueAt(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.valueAt(1.5f), 15.0f);
    // At 2 or later the last key at or before the input is the last point.
    EXPECT_FLOAT_EQ(curve.valueAt(3.0f), 100.0f);
    // Two keys of the same time: the segment between them is never used.
    VxAnimationCurve twin = curveOf(kCurveLinear, {flatPoint(0, 0), flatPoint(1, 5), flatPoint(1, 7), flatPoint(2, 9)});
    // The later twin counts from time 1 on, so the value is 7, and 1.5 lies halfway between 7 and
    // 9. Using the segment between the twins would mean dividing by a width of zero.
    EXPECT_FLOAT_EQ(twin.valueAt(1.0f), 7.0f);
    EXPECT_FLOAT_EQ(twin.valueAt(1.5f), 8.0f);
}

TEST_F(VxAnimationCurveTest, AddPointInsertsInOrderAndSmoothsInnerKeys)
{
    VxAnimationCurve curve;
    // The value comes first and the time second: this is the key at time 2 with value 0, so both
    // later calls insert before it.
    curve.addPoint(0, 2, true);
    curve.addPoint(0, 0, true);
    curve.addPoint(1, 1, true);
    ASSERT_EQ(curve.points().size(), 3u);
    EXPECT_EQ(curve.points()[0].x, 0.0f);
    EXPECT_EQ(curve.points()[1].x, 1.0f);
    // Both neighbours have value 0, so the middle key's tangent is level. The end keys stay flat.
    EXPECT_EQ(curve.points()[1].inHandle, 1.0f);
    EXPECT_EQ(curve.points()[1].outHandle, 1.0f);
    EXPECT_EQ(curve.points()[0].outHandle, 0.0f);
    EXPECT_EQ(curve.points()[2].inHandle, 0.0f);

    // Rising neighbours tilt the tangent: in = y - (yn - yp) / 4.
    VxAnimationCurve rising;
    for (float x : {0.0f, 1.0f, 2.0f}) {
        rising.addPoint(x * x, x, true);
    }
    // The values are 0, 1, 4 at times 0, 1, 2, so the tilt is (4 - 0) / 4 = 1 and the handles are
    // 1 - 1 = 0 and 1 + 1 = 2.
    EXPECT_FLOAT_EQ(rising.points()[1].inHandle, 0.0f);
    EXPECT_FLOAT_EQ(rising.points()[1].outHandle, 2.0f);

    // A key at an existing time is flattened without smoothing the others.
    rising.addPoint(8.0f, 2.0f, true);
    EXPECT_EQ(rising.points().size(), 3u);
    EXPECT_EQ(rising.points()[2].inHandle, 8.0f);
    EXPECT_EQ(rising.points()[2].outHandle, 8.0f);
    // Smoothing again with the new value 8 would have made this 1 + 8 / 4 = 3.
    EXPECT_FLOAT_EQ(rising.points()[1].outHandle, 2.0f);
}

TEST_F(VxAnimationCurveTest, CopyResortsMergesAndResmooths)
{
    VxAnimationCurve source =
        curveOf(kCurveLinear, {flatPoint(2, 0), flatPoint(0, 0), flatPoint(1, 9), flatPoint(1, 1)});
    source.setPreset(11);
    // This is the point at time 0, which becomes the copy's first. Its handle of 42 must not
    // survive, as the copy works out handles afresh.
    source.points()[1].outHandle = 42;
    auto copy = source.copy();
    // Mode and preset are not carried over: linear becomes Bezier and preset 11 becomes 4.
    EXPECT_EQ(copy->mode(), kCurveBezier);
    EXPECT_EQ(copy->preset(), 4);
    ASSERT_EQ(copy->points().size(), 3u);
    EXPECT_EQ(copy->points()[0].x, 0.0f);
    EXPECT_EQ(copy->points()[0].outHandle, 0.0f);
    // Of the two points at time 1 the later stored one wins, so 1 and not 9.
    EXPECT_EQ(copy->points()[1].y, 1.0f);
    EXPECT_EQ(copy->points()[1].inHandle, 1.0f);
    EXPECT_EQ(copy->points()[2].x, 2.0f);
    EXPECT_EQ(defaultAnimationCurve()->preset(), 5);
    EXPECT_EQ(defaultAnimationCurve()->mode(), kCurveBezier);
}

TEST_F(VxAnimationCurveTest, StoredPointsPairKeyThenHandles)
{
    // {points: [[0, 1], [2, 3], [4.5, 5], [6, 7], [8, 9]], preset: -2}: the odd last pair is ignored.
    VxAnimationCurve curve = readCurve(std::string(
        "\x82\x0c\x95\x92\x00\x01\x92\x02\x03\x92\xca\x40\x90\x00\x00\x05\x92\x06\x07\x92\x08\x09\x0d\xfe", 24));
    // Two pairs make one point, first time and value, then the in and out handles. Five pairs
    // therefore give two points.
    ASSERT_EQ(curve.points().size(), 2u);
    EXPECT_EQ(curve.points()[0].x, 0.0f);
    EXPECT_EQ(curve.points()[0].y, 1.0f);
    EXPECT_EQ(curve.points()[0].inHandle, 2.0f);
    EXPECT_EQ(curve.points()[0].outHandle, 3.0f);
    EXPECT_EQ(curve.points()[1].x, 4.5f);
    EXPECT_EQ(curve.preset(), -2);

    // The lengths are explicit because the data may hold zero bytes, where a plain C string would
    // end.
    const std::string malformed[] = {
        std::string("\x81\x0c\x91\x93\x00\x01\x02", 7),                  // an element of three numbers
        std::string("\x81\x0c\x92\x92\x00\x01\x92\x00\xa1x", 10),        // a text in a pair
        std::string("\x81\x0c\x01", 3),                                  // not an array
        std::string("\x81\x0d\xcb\x3f\xf0\x00\x00\x00\x00\x00\x00", 11), // a float preset
    };
    for (const std::string& bytes : malformed) {
        EXPECT_THROW(readCurve(bytes), msgpack::type_error);
    }
}

TEST_F(VxAnimationCurveTest, CurveMapRoundTripsAndDropsStatelessElements)
{
    VxCurveMap curves;
    curves[3] = std::make_unique<VxAnimationCurve>();
    curves[3]->addPoint(5, 1, true);
    curves[3]->setPreset(9);
    curves[-4] = defaultAnimationCurve();
    msgpack::zone zone;
    VxPackContext context(&zone);
    packCurveMap(curves, context, "animations");
    msgpack::object_handle handle = reread(context.toObject());
    VxCurveMap read = unpackCurveMap(*VxPackContext::fromObject(handle.get()).find("animations"));
    ASSERT_EQ(read.size(), 2u);
    // State -4 was added after 3 but comes first, so the map goes by state and not by insertion.
    EXPECT_EQ(read.begin()->first, -4);
    EXPECT_EQ(read.at(3)->preset(), 9);
    ASSERT_EQ(read.at(3)->points().size(), 1u);
    EXPECT_EQ(read.at(3)->points()[0].y, 5.0f);

    // [{state: 0, animation: {preset: 1}}, {animation: {}}, {state: 0, animation: {preset: 2}}]
    msgpack::object_handle elements =
        msgpack::unpack("\x93\x82\x0a\x00\x0b\x81\x0d\x01\x81\x0b\x80\x82\x0a\x00\x0b\x81\x0d\x02", 18);
    VxCurveMap replaced = unpackCurveMap(elements.get());
    // The element without a state is dropped. The other two share state 0, and the later one, with
    // preset 2, replaces the earlier.
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced.at(0)->preset(), 2);

    msgpack::object_handle notMaps = msgpack::unpack("\x91\x01", 2);
    EXPECT_THROW(unpackCurveMap(notMaps.get()), msgpack::type_error);
    msgpack::object_handle notArray = msgpack::unpack("\x80", 1);
    EXPECT_THROW(unpackCurveMap(notArray.get()), msgpack::type_error);

    VxCurveMap copies = copyCurveMap(read);
    // The copy has curves of its own, so changing one map's curve leaves the other's alone.
    EXPECT_NE(copies.at(3).get(), read.at(3).get());
    EXPECT_EQ(copies.at(3)->points()[0].y, 5.0f);
}
