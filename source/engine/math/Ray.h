#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class AABB;
class Mat4;
class Plane;

// A half-line from an origin along a direction. The direction is kept at unit length (a zero direction
// stays zero), so distances along the ray are lengths.
class Ray {
public:
    Vec3 _origin;
    Vec3 _direction;

    Ray() : _direction(0.0f, 0.0f, -1.0f) {}
    Ray(const Vec3& origin, const Vec3& direction);

    void set(const Vec3& origin, const Vec3& direction);

    // True when the ray meets the (non-empty) box; `distance` gets the distance from the origin to the
    // entry point, 0 when the origin is inside the box.
    bool intersects(const AABB& box, float* distance = nullptr) const;
    // True when the ray meets the plane at or ahead of its origin (not when parallel to it); `distance`
    // gets the distance along the ray.
    bool intersects(const Plane& plane, float* distance) const;
    // The point where the ray's line crosses the plane (which may lie behind the origin); the origin
    // itself when the ray is parallel to the plane.
    Vec3 intersects(const Plane& plane) const;
    // Signed distance along the ray's line to the plane (infinite when parallel).
    float dist(const Plane& plane) const;

    // Moves the ray by a transform (origin as a point, direction as a vector, renormalised).
    void transform(const Mat4& m);
};

} // namespace engine
