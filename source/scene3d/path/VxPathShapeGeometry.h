#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VxSectionRecord;

// The surface of one segment of a laid section: rings of vertices at
// samples of the segment's curve, a flat strip (2 a ring) or a square tube
// seen from inside or outside (8 a ring), sized by the border frames'
// scales. A vertex is 8 floats: position, normal, texture u and v.
struct VxPathShapeGeometry {
    // The segment's shape code, its "kInherited" (5) taken from the level
    // path's "Shape" text ("kStrip" 0, "kCylinder" 1, "kCubeInside" 2,
    // "kCubeOutside" 3, any other text 4).
    std::int32_t shape = 0;
    std::uint32_t ringSize = 2;
    std::uint32_t ringCount = 0;
    std::vector<float> vertices;
    // Triangles over the whole vertex list.
    std::vector<std::uint32_t> indices;

    static constexpr std::uint32_t kFloatsPerVertex = 8;
    // Rings per 1000 units of section length; never fewer than kMinRings.
    static constexpr float kRingsPer1000 = 18.0f;
    static constexpr std::uint32_t kMinRings = 3;
    static constexpr std::uint32_t kMaxRings = 100000;

    // Segment k of the record; empty for codes 1 and 4.
    static VxPathShapeGeometry build(const VxSectionRecord& record, std::size_t k, const std::string& inheritedShape);
    // The ring count of a section of that length, clamped to [3, 100000].
    static std::uint32_t ringCountFor(float sectionLength);
    // Consecutive ring ranges [first, last] (the boundary ring in both) of
    // at most maxVertices vertices each.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ringChunks(std::uint32_t maxVertices) const;
};
