#pragma once

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle: the origin is its bottom-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    void setRect(float x, float y, float w, float h)
    {
        origin.set(x, y);
        size.setSize(w, h);
    }

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator!=(const Rect& r) const { return !(*this == r); }
    bool equals(const Rect& r) const { return *this == r; }

    // Edges count as inside.
    bool containsPoint(const Vec2& p) const;
    // True when the rectangles overlap or touch.
    bool intersectsRect(const Rect& r) const;
    // The smallest rectangle holding both (a zero-sized rectangle still counts with its origin).
    Rect unionWithRect(const Rect& r) const;
    // Grows this rectangle to hold `r` as well.
    void merge(const Rect& r) { *this = unionWithRect(r); }

    static const Rect ZERO;
};

} // namespace engine
