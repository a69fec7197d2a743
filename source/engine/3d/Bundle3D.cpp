/*
 * Collects the positions that an index list refers to and fits a box around them; a vertex named
 * by several indices is simply collected again, which does not change the box.
 */
#include "engine/3d/Bundle3D.h"

#include "engine/base/Log.h"

namespace engine {

AABB Bundle3D::calculateAABB(const std::vector<float>& vertex, int stride, const std::vector<unsigned short>& index)
{
    const int floats = stride / 4;
    if (floats < 3) {
        return AABB();
    }
    std::vector<Vec3> points;
    points.reserve(index.size());
    for (unsigned short i : index) {
        // With a stride of 32 bytes a vertex has 8 floats, so index 2 starts at float 16 and needs
        // at least 19 floats in the array.
        const size_t at = static_cast<size_t>(i) * static_cast<size_t>(floats);
        if (at + 3 > vertex.size()) {
            continue;
        }
        points.emplace_back(vertex[at], vertex[at + 1], vertex[at + 2]);
    }
    AABB box;
    box.updateMinMax(points.data(), static_cast<int>(points.size()));
    return box;
}

std::vector<Vec3> Bundle3D::getTrianglesList(const std::string& path)
{
    log("[Bundle3D] no reader for the mesh file: %s", path.c_str());
    return {};
}

} // namespace engine
