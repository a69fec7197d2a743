#pragma once

#include "engine/math/Plane.h"

namespace engine {

class AABB;
class Mat4;
class OBB;

// The six planes of a view volume (left, right, bottom, top, near, far), normals pointing inwards,
// taken from a view-projection matrix: a point p is inside when the projected point's x, y and z lie
// in −w..w.
class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection) { initFrustum(viewProjection); }

    void initFrustum(const Mat4& viewProjection);

    // True when the box lies wholly outside one of the planes; a box inside or crossing the volume is
    // not out (a box near a corner may be kept although it misses the volume). An empty box is out.
    bool isOutOfFrustum(const AABB& box) const;
    bool isOutOfFrustum(const OBB& box) const;

    const Plane& getPlane(int index) const { return _planes[index]; }

private:
    Plane _planes[6];
};

} // namespace engine
