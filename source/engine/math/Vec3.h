/*
 * A plain value type for 3D points and directions, with component-wise arithmetic inline and the
 * root-based maths in Vec3.cpp. Binary operators return new vectors, while the compound operators,
 * set and normalize change the vector in place.
 */
#pragma once

namespace engine {

// A 3D vector or point of floats.
struct Vec3 {
    // The zero defaults matter to Ray, whose default constructor sets only the direction and
    // leaves the origin to them.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}

    void set(float xx, float yy, float zz)
    {
        x = xx;
        y = yy;
        z = zz;
    }

    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(const Vec3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    // The factor is taken by value, so v *= v.x scales all three components by the old x.
    Vec3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact comparison: -0 equals 0, and NaN equals nothing.
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    // The cross product this x v (returned; this vector is unchanged).
    Vec3 cross(const Vec3& v) const { return Vec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }
    // Computed in float, so it becomes infinite once a component passes about 1.8e19, where
    // length() still works in double.
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const;
    float distanceSquared(const Vec3& v) const { return (*this - v).lengthSquared(); }
    float distance(const Vec3& v) const { return (*this - v).length(); }

    // Scales to length 1 in place; a zero vector stays zero.
    void normalize();
    Vec3 getNormalized() const;
    // this + (target - this) * alpha.
    Vec3 lerp(const Vec3& target, float alpha) const { return *this * (1.0f - alpha) + target * alpha; }

    // The product is complete before it is stored, so dst may point at a or b. It must not be
    // null.
    static void cross(const Vec3& a, const Vec3& b, Vec3* dst) { *dst = a.cross(b); }
    static float dot(const Vec3& a, const Vec3& b) { return a.dot(b); }
    // The unsigned angle between two vectors in radians (0..pi).
    static float angle(const Vec3& a, const Vec3& b);

    // The constexpr constructor lets these be initialised at compile time, so static initialisers
    // in other files can read them.
    static const Vec3 ZERO;
    static const Vec3 ONE;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
};

inline Vec3 operator*(float s, const Vec3& v)
{
    return v * s;
}

} // namespace engine
