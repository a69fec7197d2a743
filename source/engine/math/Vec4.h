/*
 * A plain value type of four floats in which w is treated like the other components throughout.
 * The compound operators are written through the binary ones, so a change to a binary operator
 * carries over to its compound form.
 */
#pragma once

namespace engine {

// A 4D vector of floats (homogeneous points, plane equations, colours).
struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    Vec4() = default;
    constexpr Vec4(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

    void set(float xx, float yy, float zz, float ww)
    {
        x = xx;
        y = yy;
        z = zz;
        w = ww;
    }

    Vec4 operator+(const Vec4& v) const { return Vec4(x + v.x, y + v.y, z + v.z, w + v.w); }
    Vec4 operator-(const Vec4& v) const { return Vec4(x - v.x, y - v.y, z - v.z, w - v.w); }
    Vec4 operator-() const { return Vec4(-x, -y, -z, -w); }
    Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
    Vec4 operator/(float s) const { return Vec4(x / s, y / s, z / s, w / s); }
    // The sum is a finished temporary before the assignment, so v += v is well defined.
    Vec4& operator+=(const Vec4& v) { return *this = *this + v; }
    Vec4& operator-=(const Vec4& v) { return *this = *this - v; }
    Vec4& operator*=(float s) { return *this = *this * s; }
    Vec4& operator/=(float s) { return *this = *this / s; }
    bool operator==(const Vec4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vec4& v) const { return !(*this == v); }

    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    float dot(const Vec4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    float lengthSquared() const { return dot(*this); }
    float length() const;
    float distanceSquared(const Vec4& v) const { return (*this - v).lengthSquared(); }
    // Compares raw components without dividing by w: (1, 0, 0, 1) and (2, 0, 0, 2) are the same
    // homogeneous point, yet lie sqrt(2) apart here.
    float distance(const Vec4& v) const { return (*this - v).length(); }

    // Scales to length 1 in place; a zero vector stays zero.
    void normalize();
    // The divisor includes w, so this does not bring the xyz normal of a plane equation to unit
    // length.
    Vec4 getNormalized() const;

    static const Vec4 ZERO;
    static const Vec4 ONE;
    static const Vec4 UNIT_X;
    static const Vec4 UNIT_Y;
    static const Vec4 UNIT_Z;
    static const Vec4 UNIT_W;
};

inline Vec4 operator*(float s, const Vec4& v)
{
    return v * s;
}

} // namespace engine
