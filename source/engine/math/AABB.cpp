/*
 * Keeps a box as its minimum and maximum corners and measures, tests, merges and transforms it.
 * reset inverts the corners to mark the box empty, and merge, intersects and transform check for
 * that state first; updateMinMax starts from it and grows the box point by point.
 */
#include "engine/math/AABB.h"

#include "engine/math/Mat4.h"

#include <algorithm>
#include <cfloat>

namespace engine {

AABB::AABB()
{
    reset();
}

void AABB::reset()
{
    _min.set(FLT_MAX, FLT_MAX, FLT_MAX);
    _max.set(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

bool AABB::isEmpty() const
{
    return _min.x > _max.x || _min.y > _max.y || _min.z > _max.z;
}

Vec3 AABB::getCenter() const
{
    return (_min + _max) * 0.5f;
}

void AABB::getCorners(Vec3* dst) const
{
    dst[0].set(_min.x, _max.y, _max.z);
    dst[1].set(_min.x, _min.y, _max.z);
    dst[2].set(_max.x, _min.y, _max.z);
    dst[3].set(_max.x, _max.y, _max.z);
    dst[4].set(_max.x, _max.y, _min.z);
    dst[5].set(_max.x, _min.y, _min.z);
    dst[6].set(_min.x, _min.y, _min.z);
    dst[7].set(_min.x, _max.y, _min.z);
}

bool AABB::intersects(const AABB& other) const
{
    // A box inverted on one axis could pass the comparisons below: x from 5 to 3 against 0 to 10
    // gives 5 <= 10 and 0 <= 3.
    if (isEmpty() || other.isEmpty()) {
        return false;
    }
    return _min.x <= other._max.x && other._min.x <= _max.x && _min.y <= other._max.y && other._min.y <= _max.y &&
           _min.z <= other._max.z && other._min.z <= _max.z;
}

bool AABB::containPoint(const Vec3& p) const
{
    // An empty box needs no check here: no value is both at least the minimum and at most a
    // smaller maximum.
    return p.x >= _min.x && p.x <= _max.x && p.y >= _min.y && p.y <= _max.y && p.z >= _min.z && p.z <= _max.z;
}

void AABB::merge(const AABB& other)
{
    if (other.isEmpty()) {
        return;
    }
    if (isEmpty()) {
        *this = other;
        return;
    }
    _min.set(std::min(_min.x, other._min.x), std::min(_min.y, other._min.y), std::min(_min.z, other._min.z));
    _max.set(std::max(_max.x, other._max.x), std::max(_max.y, other._max.y), std::max(_max.z, other._max.z));
}

void AABB::updateMinMax(const Vec3* points, int count)
{
    reset();
    for (int i = 0; i < count; ++i) {
        const Vec3& p = points[i];
        _min.set(std::min(_min.x, p.x), std::min(_min.y, p.y), std::min(_min.z, p.z));
        _max.set(std::max(_max.x, p.x), std::max(_max.y, p.y), std::max(_max.z, p.z));
    }
}

void AABB::transform(const Mat4& m)
{
    // Without this, even an identity matrix would turn the corners of a reset box into a huge box
    // that is not empty.
    if (isEmpty()) {
        return;
    }
    Vec3 corners[8];
    getCorners(corners);
    for (Vec3& c : corners) {
        m.transformPoint(&c);
    }
    updateMinMax(corners, 8);
}

} // namespace engine
