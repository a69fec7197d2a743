#include "engine/math/Frustum.h"

#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/OBB.h"

#include <cmath>

namespace engine {

void Frustum::initFrustum(const Mat4& viewProjection)
{
    // Row i of the matrix (column-major storage).
    auto row = [&viewProjection](int i) {
        const float* m = viewProjection.m;
        return Vec4(m[i], m[4 + i], m[8 + i], m[12 + i]);
    };
    const Vec4 x = row(0);
    const Vec4 y = row(1);
    const Vec4 z = row(2);
    const Vec4 w = row(3);
    // Inside means (w ± axis) · (p, 1) >= 0; a plane keeps normal · p = dist.
    const Vec4 sides[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (int i = 0; i < 6; ++i) {
        _planes[i].initPlane(Vec3(sides[i].x, sides[i].y, sides[i].z), -sides[i].w);
    }
}

bool Frustum::isOutOfFrustum(const AABB& box) const
{
    if (box.isEmpty()) {
        return true;
    }
    for (const Plane& plane : _planes) {
        const Vec3& n = plane.getNormal();
        // The corner furthest along the normal: when even it is behind the plane, the box is out.
        const Vec3 furthest(n.x >= 0.0f ? box._max.x : box._min.x, n.y >= 0.0f ? box._max.y : box._min.y,
                            n.z >= 0.0f ? box._max.z : box._min.z);
        if (plane.dist2Plane(furthest) < 0.0f) {
            return true;
        }
    }
    return false;
}

bool Frustum::isOutOfFrustum(const OBB& box) const
{
    for (const Plane& plane : _planes) {
        const Vec3& n = plane.getNormal();
        const float radius =
            std::fabs(box._extentX.dot(n)) + std::fabs(box._extentY.dot(n)) + std::fabs(box._extentZ.dot(n));
        if (plane.dist2Plane(box._center) + radius < 0.0f) {
            return true;
        }
    }
    return false;
}

} // namespace engine
