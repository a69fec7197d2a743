/*
 * Keeps an oriented box and answers containment and overlap queries on it. The axis and half size
 * products are derived state: set and transform refresh them through computeExtentAxes, and
 * getCorners and projection read them, so code that changes an axis or half size directly must
 * refresh them too. The overlap test compares the intervals that projection gives for both boxes.
 */
#include "engine/math/OBB.h"

#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"

#include <cfloat>
#include <cmath>

namespace engine {

namespace {

// Projection intervals are compared with this much slack, so that touching boxes meet.
constexpr float kTouchTolerance = 1e-5f;

} // namespace

OBB::OBB()
{
    reset();
}

OBB::OBB(const AABB& box)
{
    // Done first so that an empty box simply keeps the default state.
    reset();
    if (!box.isEmpty()) {
        set(box.getCenter(), Vec3::UNIT_X, Vec3::UNIT_Y, Vec3::UNIT_Z, (box._max - box._min) * 0.5f);
    }
}

void OBB::reset()
{
    set(Vec3::ZERO, Vec3::UNIT_X, Vec3::UNIT_Y, Vec3::UNIT_Z, Vec3::ZERO);
}

void OBB::set(const Vec3& center, const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis, const Vec3& extents)
{
    _center = center;
    _xAxis = xAxis;
    _yAxis = yAxis;
    _zAxis = zAxis;
    _extents = extents;
    computeExtentAxes();
}

void OBB::computeExtentAxes()
{
    _extentX = _xAxis * _extents.x;
    _extentY = _yAxis * _extents.y;
    _extentZ = _zAxis * _extents.z;
}

// The destination must have room for eight points.
void OBB::getCorners(Vec3* dst) const
{
    dst[0] = _center - _extentX + _extentY + _extentZ;
    dst[1] = _center - _extentX - _extentY + _extentZ;
    dst[2] = _center + _extentX - _extentY + _extentZ;
    dst[3] = _center + _extentX + _extentY + _extentZ;
    dst[4] = _center + _extentX + _extentY - _extentZ;
    dst[5] = _center + _extentX - _extentY - _extentZ;
    dst[6] = _center - _extentX - _extentY - _extentZ;
    dst[7] = _center - _extentX + _extentY - _extentZ;
}

// Measures the offset from the centre along each axis. The axes must be unit length for these dot
// products to be distances comparable with the half sizes.
bool OBB::containPoint(const Vec3& point) const
{
    const Vec3 d = point - _center;
    return std::fabs(d.dot(_xAxis)) <= _extents.x + kTouchTolerance &&
           std::fabs(d.dot(_yAxis)) <= _extents.y + kTouchTolerance &&
           std::fabs(d.dot(_zAxis)) <= _extents.z + kTouchTolerance;
}

void OBB::projection(const Vec3& axis, float* minimum, float* maximum) const
{
    const float centre = _center.dot(axis);
    // The farthest corner adds up the absolute share of each half edge, so the eight corners need
    // not be visited. Half sizes 1, 2, 3 on the world axes, projected on (0.6, 0.8, 0), give 0.6 +
    // 1.6 = 2.2.
    const float radius = std::fabs(_extentX.dot(axis)) + std::fabs(_extentY.dot(axis)) + std::fabs(_extentZ.dot(axis));
    *minimum = centre - radius;
    *maximum = centre + radius;
}

bool OBB::intersects(const OBB& other) const
{
    const Vec3 axesA[3] = {_xAxis, _yAxis, _zAxis};
    const Vec3 axesB[3] = {other._xAxis, other._yAxis, other._zAxis};
    // Three face axes of each box plus nine edge cross products: if two boxes are apart, one of
    // these directions shows a gap.
    Vec3 candidates[15];
    int count = 0;
    for (const Vec3& a : axesA) {
        candidates[count++] = a;
    }
    for (const Vec3& b : axesB) {
        candidates[count++] = b;
    }
    for (const Vec3& a : axesA) {
        for (const Vec3& b : axesB) {
            candidates[count++] = a.cross(b);
        }
    }
    for (const Vec3& candidate : candidates) {
        // Parallel edges give no axis of their own; the face axes cover them.
        if (candidate.lengthSquared() < 1e-10f) {
            continue;
        }
        // Unit length keeps the intervals in world units, so the tolerance means the same on every
        // axis.
        const Vec3 axis = candidate.getNormalized();
        float minA = 0.0f;
        float maxA = 0.0f;
        float minB = 0.0f;
        float maxB = 0.0f;
        projection(axis, &minA, &maxA);
        other.projection(axis, &minB, &maxB);
        if (maxA + kTouchTolerance < minB || maxB + kTouchTolerance < minA) {
            return false;
        }
    }
    return true;
}

void OBB::transform(const Mat4& m)
{
    m.transformPoint(&_center);
    Vec3* axes[3] = {&_xAxis, &_yAxis, &_zAxis};
    float* extents[3] = {&_extents.x, &_extents.y, &_extents.z};
    for (int i = 0; i < 3; ++i) {
        Vec3 axis = m.transformVector(*axes[i]);
        const float length = axis.length();
        // The length gained by the axis moves into the half size: a half size of 1.5 under a
        // doubling becomes 3. An axis that collapses to zero or overflows keeps its old direction
        // and gets half size 0, which avoids an invalid division.
        if (length > 0.0f && std::isfinite(length)) {
            *axes[i] = axis / length;
            *extents[i] *= length;
        } else {
            *extents[i] = 0.0f;
        }
    }
    computeExtentAxes();
}

} // namespace engine
