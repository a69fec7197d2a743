/*
 * Checks the meshes that VxPathShapeGeometry::build sweeps along one segment of a section record.
 * straightRecord supplies the input by hand, without a scene or a model: frames, Bezier control
 * points, curve samples and a shape code for each segment. The output is read from the flat
 * vertices array, eight floats per vertex in the order position, normal, u, v, and from the
 * triangle indices that join each ring to the next. Since the segments are straight, the expected
 * widths, texture coordinates and counts can be worked out by hand.
 */
#include "scene3d/path/VxPathShapeGeometry.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/path/VxScenePath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A record of straight segments along -z from z = 0, each `step` long,
// between frames of the given x scales (y scale 1), all segments of code.
VxSectionRecord straightRecord(int segments, float step, std::int32_t code, std::vector<float> scales = {})
{
    VxSectionRecord record;
    // One frame more than there are segments: segment s lies between frames s and s + 1. Scales,
    // when given, therefore need segments + 1 entries; the index is not checked.
    for (int s = 0; s <= segments; ++s) {
        const float x = scales.empty() ? 1.0f : scales[static_cast<std::size_t>(s)];
        record.frames.push_back(engine::Mat4::createTranslation(0.0f, 0.0f, -step * static_cast<float>(s)) *
                                engine::Mat4::createScale(engine::Vec3(x, 1.0f, 1.0f)));
    }
    for (int s = 0; s < segments; ++s) {
        const float z = -step * static_cast<float>(s);
        // Inner points at the thirds keep the curve straight and evenly spaced: a step of 300
        // gives z 0, -100, -200, -300. The sampled length then equals the step, up to rounding.
        const std::vector<engine::Vec3> points = {engine::Vec3(0, 0, z), engine::Vec3(0, 0, z - step / 3.0f),
                                                  engine::Vec3(0, 0, z - 2.0f * step / 3.0f),
                                                  engine::Vec3(0, 0, z - step)};
        // Four points per segment, so segment s starts at point 4 * s and a joint between two
        // segments is stored twice.
        record.controlPoints.insert(record.controlPoints.end(), points.begin(), points.end());
        VxPathSegment segment;
        segment.length = bezierSampledLength(points, &record.samples);
        segment.shape = code;
        record.length += segment.length;
        record.segments.push_back(segment);
    }
    return record;
}

engine::Vec3 positionOf(const VxPathShapeGeometry& g, std::size_t vertex)
{
    // The index counts vertices, not floats, and must lie inside the array: vertex 4 starts at
    // float 32.
    const float* v = &g.vertices[vertex * VxPathShapeGeometry::kFloatsPerVertex];
    return engine::Vec3(v[0], v[1], v[2]);
}

} // namespace

// A section of 5000 gives 90 rings, 0.018 per unit. A length of 100 would give 1.8 and is raised
// to the minimum of 3, which also serves NaN; infinite and huge lengths stop at 100000.
TEST(VxPathShapeGeometryTest, RingCountsFollowTheSectionLength)
{
    const struct {
        float length;
        std::uint32_t rings;
    } cases[] = {{100.0f, 3}, {5000.0f, 90}, {0.0f, 3}, {NAN, 3}, {INFINITY, 100000}, {1e12f, 100000}};
    for (const auto& c : cases) {
        EXPECT_EQ(VxPathShapeGeometry::ringCountFor(c.length), c.rings) << c.length;
    }
    // Both segments of one section of 5000 get 90 rings.
    const VxSectionRecord record = straightRecord(2, 2500.0f, kPathShapeStrip);
    // By its own 2500 units the segment would get only 45 rings, so 90 shows that the length of
    // the whole record decides.
    EXPECT_EQ(VxPathShapeGeometry::build(record, 1, "").ringCount, 90u);
}

TEST(VxPathShapeGeometryTest, AStripIsTwoHundredWideWithItsTextureAlongTheCurve)
{
    const VxSectionRecord record = straightRecord(1, 100.0f, kPathShapeStrip);
    const VxPathShapeGeometry g = VxPathShapeGeometry::build(record, 0, "");
    ASSERT_EQ(g.ringCount, 3u);
    ASSERT_EQ(g.vertices.size(), 6u * 8u);
    // Ring r holds vertices 2r and 2r + 1. The first quad is 0, 1, 3 and 0, 3, 2; the second is
    // the same with 2 added to each index.
    EXPECT_EQ(g.indices, (std::vector<std::uint32_t>{0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4}));
    for (std::size_t ring = 0; ring < 3; ++ring) {
        const engine::Vec3 plus = positionOf(g, 2 * ring);
        const engine::Vec3 minus = positionOf(g, 2 * ring + 1);
        EXPECT_NEAR(plus.distance(minus), 200.0f, 1e-3f);
        EXPECT_FLOAT_EQ(g.vertices[2 * ring * 8 + 6], 0.0f);
        EXPECT_FLOAT_EQ(g.vertices[(2 * ring + 1) * 8 + 6], 1.0f);
    }
    // v from 0 to 0.0013 x the ten-chord length; the normal is up.
    EXPECT_FLOAT_EQ(g.vertices[7], 0.0f);
    // Vertex 4 opens the last ring, where v is 0.0013 x 100 = 0.13.
    EXPECT_NEAR(g.vertices[4 * 8 + 7], 0.0013f * 100.0f, 1e-5f);
    EXPECT_GT(g.vertices[4], 0.0f);
}

TEST(VxPathShapeGeometryTest, WidthsBlendTheBorderScalesWithAnEase)
{
    // Every ring's half width is the eased blend of 100 and 300 (125 at
    // u = 0.25).
    const VxSectionRecord record = straightRecord(1, 1000.0f, kPathShapeStrip, {1.0f, 3.0f});
    const VxPathShapeGeometry g = VxPathShapeGeometry::build(record, 0, "");
    for (std::uint32_t j = 0; j < g.ringCount; ++j) {
        // Dividing by ringCount - 1 puts the last ring at u = 1, where the full end width of 300
        // is due. The minimum of three rings keeps the divisor above zero.
        const float u = static_cast<float>(j) / static_cast<float>(g.ringCount - 1);
        const float e = easeInOutQuad(u);
        EXPECT_NEAR(positionOf(g, 2 * j).distance(positionOf(g, 2 * j + 1)) / 2.0f, (1 - e) * 100 + e * 300, 1e-2f);
    }
    // Ease at 0.25 is 2 x 0.25 x 0.25 = 0.125, so 87.5 + 37.5 = 125; a linear blend would give
    // 150.
    EXPECT_FLOAT_EQ((1 - easeInOutQuad(0.25f)) * 100 + easeInOutQuad(0.25f) * 300, 125.0f);
}

// With the inherited code in the segment, the name passed as the last argument picks the shape.
// Names that give no swept shape leave both arrays empty.
TEST(VxPathShapeGeometryTest, InheritedShapesComeFromTheModel)
{
    const VxSectionRecord record = straightRecord(1, 100.0f, kPathShapeInherited);
    const VxPathShapeGeometry outside = VxPathShapeGeometry::build(record, 0, "kCubeOutside");
    EXPECT_EQ(outside.shape, kPathShapeCubeOutside);
    ASSERT_EQ(outside.ringSize, 8u);
    // Three rings leave two gaps, each with four faces of two triangles: 4 x 2 x 3 = 24 indices.
    EXPECT_EQ(outside.indices.size(), 2u * 24u);
    // The face between vertices 4 and 5 lies below the base, away from up.
    EXPECT_NEAR(positionOf(outside, 4).y, -100.0f, 1e-3f);
    const VxPathShapeGeometry inside = VxPathShapeGeometry::build(record, 0, "kCubeInside");
    EXPECT_NEAR(positionOf(inside, 4).y, 100.0f, 1e-3f);
    for (const char* none : {"Something else", "kCylinder", "kNone"}) {
        const VxPathShapeGeometry g = VxPathShapeGeometry::build(record, 0, none);
        EXPECT_TRUE(g.vertices.empty()) << none;
        EXPECT_TRUE(g.indices.empty()) << none;
    }
}

// 9000 rings of 8 vertices make 72000, more than 16-bit indices can address. The 8999 gaps hold 8
// triangles each, 71992 in total.
TEST(VxPathShapeGeometryTest, LongSegmentsSplitIntoMeshesSharingTheirBoundaryRing)
{
    const VxSectionRecord record = straightRecord(1, 500000.0f, kPathShapeCubeInside);
    const VxPathShapeGeometry g = VxPathShapeGeometry::build(record, 0, "");
    EXPECT_EQ(g.ringCount, 9000u);
    EXPECT_EQ(g.indices.size() / 3, 71992u);
    const auto chunks = g.ringChunks(65535);
    ASSERT_GE(chunks.size(), 2u);
    EXPECT_EQ(chunks.front().first, 0u);
    EXPECT_EQ(chunks.back().second, g.ringCount - 1);
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        // Both ends of a chunk are inclusive, hence the + 1. At most 8191 rings fit, 8191 x 8 =
        // 65528.
        EXPECT_LE((chunks[c].second - chunks[c].first + 1) * g.ringSize, 65535u);
        if (c > 0) {
            // Starting one ring later would leave the gap between the two chunks without
            // triangles.
            EXPECT_EQ(chunks[c].first, chunks[c - 1].second);
        }
    }
}
