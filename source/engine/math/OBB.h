#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class AABB;
class Mat4;

// An oriented box: a centre, three unit axes at right angles and the half size along each. The
// products of axis and half size (`_extentX` …) are kept with them.
class OBB {
public:
    Vec3 _center;
    Vec3 _xAxis;
    Vec3 _yAxis;
    Vec3 _zAxis;
    Vec3 _extents;
    Vec3 _extentX;
    Vec3 _extentY;
    Vec3 _extentZ;

    // A box of size zero at the origin, axes along x, y and z.
    OBB();
    // The same box as `box`, axes along x, y and z (an empty box gives the default box).
    explicit OBB(const AABB& box);

    // Back to the default box.
    void reset();
    void set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents);

    // The eight corners: the four of the face at +z (counter-clockwise from −x +y), then the four at −z
    // (from +x +y), the order of `AABB::getCorners`.
    void getCorners(Vec3* dst) const;
    // Points on the faces count as inside.
    bool containPoint(const Vec3& point) const;
    // Overlap test by separating axes; touching boxes intersect.
    bool intersects(const OBB& other) const;

    // Moves the box by an affine transform: the centre as a point, the axes as vectors; a scale of the
    // transform goes into the half sizes, the axes stay of unit length.
    void transform(const Mat4& m);

private:
    void computeExtentAxes();
    // The interval of the box's corners projected on `axis`.
    void projection(const Vec3& axis, float* minimum, float* maximum) const;
};

} // namespace engine
