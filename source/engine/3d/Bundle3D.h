#pragma once

#include "engine/math/AABB.h"
#include "engine/math/Vec3.h"

#include <string>
#include <vector>

namespace engine {

// Helpers over 3D model data.
class Bundle3D {
public:
    // The box around the vertices that the indices use; `stride` is the size
    // of one vertex in bytes, its first three floats the position. Indices past
    // the vertices are skipped.
    static AABB calculateAABB(const std::vector<float>& vertex, int stride, const std::vector<unsigned short>& index);
    // The triangle list of a model file in the engine's own mesh formats, three
    // positions per triangle. The engine reads no such format: the list is
    // always empty (with one log line).
    static std::vector<Vec3> getTrianglesList(const std::string& path);
};

} // namespace engine
