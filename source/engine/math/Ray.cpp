/*
 * Finds where a half-line meets boxes and planes, as a parameter t along the ray's line. The
 * constructor, set and transform normalise the direction, so t is a length; code that writes the
 * public _direction itself has to keep it so. Both plane overloads of intersects build on dist,
 * whose infinite result marks a parallel ray.
 */
#include "engine/math/Ray.h"

#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/Plane.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Ray::Ray(const Vec3& origin, const Vec3& direction)
{
    set(origin, direction);
}

void Ray::set(const Vec3& origin, const Vec3& direction)
{
    _origin = origin;
    _direction = direction.getNormalized();
}

bool Ray::intersects(const AABB& box, float* distance) const
{
    if (box.isEmpty()) {
        return false;
    }
    // Slabs: the ray is inside the box between the latest entry and the earliest exit.
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    const float origin[3] = {_origin.x, _origin.y, _origin.z};
    const float dir[3] = {_direction.x, _direction.y, _direction.z};
    const float lo[3] = {box._min.x, box._min.y, box._min.z};
    const float hi[3] = {box._max.x, box._max.y, box._max.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab cannot cross its faces, so only the origin's position
        // counts. Skipping the division also avoids 0/0 for an origin lying on a face.
        if (dir[i] == 0.0f) {
            if (origin[i] < lo[i] || origin[i] > hi[i]) {
                return false;
            }
            continue;
        }
        float t1 = (lo[i] - origin[i]) / dir[i];
        float t2 = (hi[i] - origin[i]) / dir[i];
        // A negative direction meets the high face first: lo 2, hi 4, origin 6 and dir -1 give t1
        // = 4 and t2 = 2, which swap.
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
    }
    if (tExit < 0.0f || tEnter > tExit) {
        return false;
    }
    if (distance) {
        *distance = std::max(tEnter, 0.0f);
    }
    return true;
}

float Ray::dist(const Plane& plane) const
{
    float denom = plane.getNormal().dot(_direction);
    if (denom == 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    return (plane.getDist() - plane.getNormal().dot(_origin)) / denom;
}

bool Ray::intersects(const Plane& plane, float* distance) const
{
    if (plane.getNormal().dot(_direction) == 0.0f) {
        return false;
    }
    float t = dist(plane);
    // Negated so that NaN is rejected along with planes behind the origin.
    if (!(t >= 0.0f) || !std::isfinite(t)) {
        return false;
    }
    if (distance) {
        *distance = t;
    }
    return true;
}

Vec3 Ray::intersects(const Plane& plane) const
{
    float t = dist(plane);
    if (!std::isfinite(t)) {
        return _origin;
    }
    return _origin + _direction * t;
}

void Ray::transform(const Mat4& m)
{
    m.transformPoint(&_origin);
    m.transformVector(&_direction);
    _direction.normalize();
}

} // namespace engine
