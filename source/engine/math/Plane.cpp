/*
 * Builds planes from a normal with a distance, a normal with a point, or three points, and sorts
 * points by side. The constructors delegate to the initPlane overloads, which normalise the normal
 * so that dist2Plane yields true distances.
 */
#include "engine/math/Plane.h"

namespace engine {

Plane::Plane() : _normal(0.0f, 0.0f, 1.0f) {}

Plane::Plane(const Vec3& normal, float dist)
{
    initPlane(normal, dist);
}

Plane::Plane(const Vec3& normal, const Vec3& point)
{
    initPlane(normal, point);
}

Plane::Plane(const Vec3& p1, const Vec3& p2, const Vec3& p3)
{
    initPlane(p1, p2, p3);
}

void Plane::initPlane(const Vec3& normal, float dist)
{
    // A scaled normal describes the same plane when dist is scaled with it.
    float n = normal.length();
    _normal = normal.getNormalized();
    // A normal of (0, 0, 2) with dist 6 becomes (0, 0, 1) with dist 3.
    _dist = n > 0.0f ? dist / n : dist;
}

void Plane::initPlane(const Vec3& normal, const Vec3& point)
{
    _normal = normal.getNormalized();
    _dist = _normal.dot(point);
}

void Plane::initPlane(const Vec3& p1, const Vec3& p2, const Vec3& p3)
{
    // Points on one line give a zero cross product and so no usable normal.
    initPlane((p2 - p1).cross(p3 - p1), p1);
}

PointSide Plane::getSide(const Vec3& point) const
{
    float d = dist2Plane(point);
    if (d > 0.0f) {
        return PointSide::FRONT_PLANE;
    }
    if (d < 0.0f) {
        return PointSide::BEHIND_PLANE;
    }
    return PointSide::IN_PLANE;
}

} // namespace engine
