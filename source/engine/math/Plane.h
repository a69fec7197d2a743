#pragma once

#include "engine/math/Vec3.h"

namespace engine {

enum class PointSide { IN_PLANE, FRONT_PLANE, BEHIND_PLANE };

// The plane of the points p with normal . p = dist. The normal is kept at unit length (a zero normal
// stays zero), so dist is the plane's signed distance from the origin along the normal.
class Plane {
public:
    // The plane z = 0, facing +z.
    Plane();
    Plane(const Vec3& normal, float dist);
    // The plane through `point` with that normal.
    Plane(const Vec3& normal, const Vec3& point);
    // The plane through three points, facing where (p2 - p1) x (p3 - p1) points.
    Plane(const Vec3& p1, const Vec3& p2, const Vec3& p3);

    void initPlane(const Vec3& normal, float dist);
    void initPlane(const Vec3& normal, const Vec3& point);
    void initPlane(const Vec3& p1, const Vec3& p2, const Vec3& p3);

    const Vec3& getNormal() const { return _normal; }
    float getDist() const { return _dist; }

    // Signed distance of the point from the plane: positive on the side the normal points to.
    float dist2Plane(const Vec3& point) const { return _normal.dot(point) - _dist; }
    PointSide getSide(const Vec3& point) const;

private:
    Vec3 _normal;
    float _dist = 0.0f;
};

} // namespace engine
