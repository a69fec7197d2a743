#pragma once

#include "engine/math/Vec3.h"

namespace engine {

class Mat4;

// A rotation quaternion q = w + xi + yj + zk. Products compose rotations: (a * b) rotates by b first,
// then by a, matching the matrices' a * b. Angles are radians.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The identity (0, 0, 0, 1).
    Quaternion() = default;
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}
    // The rotation part of a transform.
    explicit Quaternion(const Mat4& m);
    Quaternion(const Vec3& axis, float angle);

    void set(float xx, float yy, float zz, float ww)
    {
        x = xx;
        y = yy;
        z = zz;
        w = ww;
    }
    void setIdentity() { set(0.0f, 0.0f, 0.0f, 1.0f); }

    static const Quaternion& identity();
    static const Quaternion& zero();

    bool isIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 1.0f; }
    bool isZero() const { return x == 0.0f && y == 0.0f && z == 0.0f && w == 0.0f; }
    float dot(const Quaternion& q) const { return x * q.x + y * q.y + z * q.z + w * q.w; }
    float lengthSquared() const { return dot(*this); }
    float length() const;

    // The rotation about `axis` (need not be unit length; a zero axis gives the identity) by `angle`.
    static void createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst);
    // The rotation part of a transform (its axes may be scaled; a singular matrix gives the identity).
    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);

    // Negates the vector part.
    void conjugate();
    Quaternion getConjugated() const;
    // Inverts in place; a zero quaternion stays zero and gives false.
    bool inverse();
    Quaternion getInversed() const;
    // Scales to length 1 in place; a zero quaternion stays zero.
    void normalize();
    Quaternion getNormalized() const;

    // this = this * q.
    void multiply(const Quaternion& q);
    static void multiply(const Quaternion& a, const Quaternion& b, Quaternion* dst);
    Quaternion operator*(const Quaternion& q) const;
    Quaternion& operator*=(const Quaternion& q);
    // The vector turned by this (unit) quaternion.
    Vec3 operator*(const Vec3& v) const;
    bool operator==(const Quaternion& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternion& q) const { return !(*this == q); }

    // The rotation as a unit axis and an angle (returned, 0..2 pi). A rotation by 0 gives the x axis.
    float toAxisAngle(Vec3* axis) const;

    // Component-wise interpolation (1 - t) a + t b, not normalised.
    static void lerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst);
    // Spherical interpolation along the shorter arc; t = 0 gives a and t = 1 gives b exactly.
    static void slerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst);
    static Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);

    static const Quaternion IDENTITY;
    static const Quaternion ZERO;
};

} // namespace engine
