#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Mat4;

// An axis-aligned box. A default-constructed (or reset) box is empty: its minimum lies above its
// maximum, merging it with a box gives that box, and transforming it leaves it empty.
class AABB {
public:
    Vec3 _min;
    Vec3 _max;

    AABB();
    AABB(const Vec3& min, const Vec3& max) : _min(min), _max(max) {}

    void set(const Vec3& min, const Vec3& max)
    {
        _min = min;
        _max = max;
    }
    // Makes the box empty.
    void reset();
    bool isEmpty() const;

    Vec3 getCenter() const;
    // The eight corners: the four of the front face (z = max) counter-clockwise from top-left, then the four
    // of the back face (z = min) from top-right.
    void getCorners(Vec3* dst) const;

    // Overlap test; touching boxes intersect, an empty box intersects nothing.
    bool intersects(const AABB& other) const;
    // Points on the faces count as inside.
    bool containPoint(const Vec3& point) const;
    // Grows this box to hold `other` as well (an empty `other` changes nothing).
    void merge(const AABB& other);
    // Sets the box to the smallest one holding the points (none: empty).
    void updateMinMax(const Vec3* points, int count);
    // Replaces the box with the axis-aligned box around its eight transformed corners.
    void transform(const Mat4& m);
};

} // namespace engine
