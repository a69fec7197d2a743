#pragma once

namespace engine {

// A 2D vector or point of floats.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    void set(float xx, float yy)
    {
        x = xx;
        y = yy;
    }

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }

    bool isZero() const { return x == 0.0f && y == 0.0f; }
    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    // The z component of the 3D cross product of the two vectors.
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }
    float lengthSquared() const { return x * x + y * y; }
    float length() const;
    float distanceSquared(const Vec2& v) const { return (*this - v).lengthSquared(); }
    float distance(const Vec2& v) const { return (*this - v).length(); }

    // Scales to length 1 in place; a zero vector stays zero.
    void normalize();
    Vec2 getNormalized() const;

    // Angle of the vector from the x axis, in radians (-pi..pi).
    float getAngle() const;
    // Signed angle in radians turning this vector onto `other` (counter-clockwise positive).
    float getAngle(const Vec2& other) const;
    // This point turned by `angle` radians counter-clockwise about `pivot`.
    Vec2 rotateByAngle(const Vec2& pivot, float angle) const;
    // True when both components differ by at most `variance`.
    bool fuzzyEquals(const Vec2& other, float variance) const;
    // this + (target - this) * alpha.
    Vec2 lerp(const Vec2& target, float alpha) const { return *this * (1.0f - alpha) + target * alpha; }

    // The unit vector (cos a, sin a).
    static Vec2 forAngle(float a);
    // Intersection of the line through A and B with the line through C and D. On success, the
    // crossing point is A + S (B - A) = C + T (D - C). False when the lines are parallel or a
    // segment is degenerate.
    static bool isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S = nullptr,
                                float* T = nullptr);

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
};

inline Vec2 operator*(float s, const Vec2& v)
{
    return v * s;
}

} // namespace engine
