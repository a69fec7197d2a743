/*
 * Computes the vertices and triangles of one path segment as plain data, without touching the
 * scene. build resolves the shape code, samples the segment's curve at evenly spaced parameters
 * and sets a cross-section on each sample, turned and sized by blending the two border frames.
 * Neighbouring rings are then joined by triangles, and ringChunks splits the result where one mesh
 * cannot hold it. build relies on the record having four control points a segment and one frame
 * more than segments.
 */
#include "scene3d/path/VxPathShapeGeometry.h"

#include "scene3d/VxMath3D.h"
#include "scene3d/path/VxScenePath.h"

#include <algorithm>
#include <cmath>

std::uint32_t VxPathShapeGeometry::ringCountFor(float sectionLength)
{
    const float rings = sectionLength / 1000.0f * kRingsPer1000;
    // Written as a negated test so that a NaN length also gives kMinRings. A length of 5000 gives
    // 5 * 18 = 90 rings; 100 gives 1.8, raised to 3.
    if (!(rings >= static_cast<float>(kMinRings))) {
        return kMinRings;
    }
    return rings >= static_cast<float>(kMaxRings) ? kMaxRings : static_cast<std::uint32_t>(rings);
}

std::int32_t VxPathShapeGeometry::shapeCode(const VxSectionRecord& record, std::size_t k,
                                            const std::string& inheritedShape)
{
    if (k >= record.segments.size()) {
        return kPathShapeNone;
    }
    const std::int32_t code = record.segments[k].shape;
    if (code != kPathShapeInherited) {
        return code;
    }
    return inheritedShape == "kStrip"         ? kPathShapeStrip
           : inheritedShape == "kCubeInside"  ? kPathShapeCubeInside
           : inheritedShape == "kCubeOutside" ? kPathShapeCubeOutside
           : inheritedShape == "kCylinder"    ? kPathShapeCylinder
                                              : kPathShapeNone;
}

std::string VxPathShapeGeometry::shapeName(int kind)
{
    static const char* const kNames[] = {"kStrip", "kCylinder", "kCubeInside", "kCubeOutside"};
    return kind >= 0 && kind < 4 ? kNames[kind] : "kNone";
}

bool VxPathShapeGeometry::draws(std::int32_t code)
{
    return code == kPathShapeStrip || code == kPathShapeCubeInside || code == kPathShapeCubeOutside;
}

VxPathShapeGeometry VxPathShapeGeometry::build(const VxSectionRecord& record, std::size_t k,
                                               const std::string& inheritedShape, std::uint32_t rings)
{
    VxPathShapeGeometry geometry;
    if (k >= record.segments.size() || 4 * k + 3 >= record.controlPoints.size() || k + 1 >= record.frames.size()) {
        return geometry;
    }
    const std::int32_t code = shapeCode(record, k, inheritedShape);
    geometry.shape = code;
    const bool tube = code == kPathShapeCubeInside || code == kPathShapeCubeOutside;
    if (!draws(code)) {
        return geometry;
    }
    const std::uint32_t m = tube ? 8 : 2;
    // A count of 2 or more is taken as given, even below kMinRings; 0 and 1 fall back to the
    // length, since a single ring would make last 0 and divide by it.
    const std::uint32_t n = rings >= 2 ? rings : ringCountFor(record.length);
    geometry.ringSize = m;
    geometry.ringCount = n;
    const engine::Vec3* p = &record.controlPoints[4 * k];
    const engine::Mat4& f0 = record.frames[k];
    const engine::Mat4& f1 = record.frames[k + 1];
    engine::Vec3 s0;
    engine::Vec3 s1;
    f0.getScale(&s0);
    f1.getScale(&s1);
    const float last = static_cast<float>(n) - 1.0f;
    std::vector<engine::Vec3> q(n);
    for (std::uint32_t j = 0; j < n; ++j) {
        q[j] = bezierPoint(static_cast<float>(j) / last, p[0], p[1], p[2], p[3]);
    }
    const float textureLength = bezierLength(p[0], p[1], p[2], p[3]) * 0.0013f;
    geometry.vertices.reserve(static_cast<std::size_t>(n) * m * kFloatsPerVertex);
    auto push = [&geometry](const engine::Vec3& position, const engine::Vec3& normal, float u, float v) {
        geometry.vertices.insert(geometry.vertices.end(),
                                 {position.x, position.y, position.z, normal.x, normal.y, normal.z, u, v});
    };
    for (std::uint32_t j = 0; j < n; ++j) {
        const float u = static_cast<float>(j) / last;
        const engine::Vec3& at = q[j];
        // Points against the direction of travel. The end rings use the control points instead of
        // samples, so segments that share a border frame get the same direction at it.
        const engine::Vec3 back = j == 0 ? p[0] - p[1] : (j == n - 1 ? p[2] - p[3] : q[j] - q[j + 1]);
        const float e = easeInOutQuad(u);
        const float w = (1.0f - e) * s0.x + e * s1.x;
        const float h = (1.0f - e) * s0.y + e * s1.y;
        const engine::Vec3 up = blendUpVectors(u, f0, f1);
        engine::Vec3 side;
        engine::Vec3::cross(back, up, &side);
        side.normalize();
        // w is a half-width: scale 1 reaches 100 units to either side of the curve, 200 in total.
        side *= w * 100.0f;
        engine::Vec3 height = up.getNormalized() * (h * 100.0f);
        engine::Vec3 normal;
        engine::Vec3::cross(side, back, &normal);
        const float v = u * textureLength;
        if (!tube) {
            push(at + side, normal, 0.0f, v);
            push(at - side, normal, 1.0f, v);
            continue;
        }
        // The curve runs along the floor of an inside tube. Here the height is turned down, so the
        // curve runs along the roof, and the same index lists now face outward.
        if (code == kPathShapeCubeOutside) {
            height = -height;
        }
        const engine::Vec3 top = at + height;
        // The four faces have two vertices each, doubled at the corners, so that a face gets its
        // own quarter of u.
        push(at + side, normal, 0.0f, v);
        push(at - side, normal, 0.25f, v);
        push(top + side, normal, 0.25f, v);
        push(at + side, normal, 0.5f, v);
        push(top + side, -normal, 0.5f, v);
        push(top - side, -normal, 0.75f, v);
        push(top - side, -normal, 0.75f, v);
        push(at - side, -normal, 1.0f, v);
    }
    for (std::uint32_t r = 0; r + 1 < n; ++r) {
        const std::uint32_t b = r * m;
        if (!tube) {
            geometry.indices.insert(geometry.indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        } else {
            geometry.indices.insert(geometry.indices.end(),
                                    {b,      b + 1, b + 9,  b,      b + 9,  b + 8,  b + 2,  b + 3,
                                     b + 11, b + 2, b + 11, b + 10, b + 13, b + 5,  b + 4,  b + 12,
                                     b + 13, b + 4, b + 15, b + 7,  b + 6,  b + 14, b + 15, b + 6});
        }
    }
    return geometry;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> VxPathShapeGeometry::ringChunks(std::uint32_t maxVertices) const
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> chunks;
    if (ringCount < 2) {
        return chunks;
    }
    // At least 2 rings a chunk, or first would not move on and the loop would not end. 20000 tube
    // rings with 65535 vertices allowed give 8191 a chunk: 0 to 8190, 8190 to 16380, 16380 to
    // 19999.
    const std::uint32_t ringsPerChunk = std::max<std::uint32_t>(2, maxVertices / ringSize);
    std::uint32_t first = 0;
    while (first + 1 < ringCount) {
        const std::uint32_t last = std::min(ringCount - 1, first + ringsPerChunk - 1);
        chunks.emplace_back(first, last);
        first = last;
    }
    return chunks;
}
