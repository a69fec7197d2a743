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

    // The rings all the level paths of one laid section make together, and
    // all the sections on the scene path: a ring of a tube costs about 1.3
    // KB with its body (8 vertices, 24 indices, 8 triangles in the tree), so
    // a section stays near 20 MB and the path near 85 MB; a level of the
    // tool's size lays a few hundred rings a section. Past either the level
    // path is coarsened (fewer rings a segment, down to 2, then fewer
    // segments drawn) with one line.
    static constexpr std::uint32_t kMaxRingsPerSection = 16384;
    static constexpr std::uint32_t kMaxRingsPerPath = 65536;

    // Segment k of the record with `rings` rings (0: as many as the
    // section's length asks for); empty for codes 1 and 4.
    static VxPathShapeGeometry build(const VxSectionRecord& record, std::size_t k, const std::string& inheritedShape,
                                     std::uint32_t rings = 0);
    // Segment k's shape code, "kInherited" resolved (4 beyond the segments).
    static std::int32_t shapeCode(const VxSectionRecord& record, std::size_t k, const std::string& inheritedShape);
    // The "Shape" text of a level path model's shape kind (0 to 3, else
    // "kNone").
    static std::string shapeName(int kind);
    // Whether a shape code makes vertices (strip and tubes).
    static bool draws(std::int32_t code);
    // The ring count of a section of that length, clamped to [3, 100000].
    static std::uint32_t ringCountFor(float sectionLength);
    // Consecutive ring ranges [first, last] (the boundary ring in both) of
    // at most maxVertices vertices each.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ringChunks(std::uint32_t maxVertices) const;
};
