/*
 * Pairs a width and height with component-wise arithmetic. Conversions from and to Vec2 are
 * explicit, so a size does not silently pass for a point.
 */
#pragma once

#include "engine/math/Vec2.h"

namespace engine {

// A width and height of floats.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit Size(const Vec2& v) : width(v.x), height(v.y) {}
    explicit operator Vec2() const { return Vec2(width, height); }

    void setSize(float w, float h)
    {
        width = w;
        height = h;
    }

    Size operator+(const Size& s) const { return Size(width + s.width, height + s.height); }
    Size operator-(const Size& s) const { return Size(width - s.width, height - s.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const { return Size(width / a, height / a); }
    // Exact comparison without tolerance; a NaN component makes a size unequal even to itself.
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }
    bool equals(const Size& s) const { return *this == s; }

    // Only declared here, since Size is still incomplete inside its own body; Size.cpp defines it.
    static const Size ZERO;
};

} // namespace engine
