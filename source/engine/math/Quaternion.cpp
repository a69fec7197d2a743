/*
 * Creates, combines and interpolates rotation quaternions. Conversion from a matrix relies on the
 * decomposition in Mat4, and lengths and normalising are delegated to Vec4. Value-returning and
 * in-place forms are thin wrappers over the static functions, which compute from their inputs
 * before writing the destination. Turning vectors and spherical interpolation expect unit
 * quaternions, and nothing here enforces that.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/Mat4.h"
#include "engine/math/Vec4.h"

#include <cmath>

namespace engine {

const Quaternion Quaternion::IDENTITY(0.0f, 0.0f, 0.0f, 1.0f);
const Quaternion Quaternion::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

Quaternion::Quaternion(const Mat4& m)
{
    createFromRotationMatrix(m, this);
}

Quaternion::Quaternion(const Vec3& axis, float angle)
{
    createFromAxisAngle(axis, angle, this);
}

const Quaternion& Quaternion::identity()
{
    return IDENTITY;
}

const Quaternion& Quaternion::zero()
{
    return ZERO;
}

float Quaternion::length() const
{
    return Vec4(x, y, z, w).length();
}

void Quaternion::createFromAxisAngle(const Vec3& axis, float angle, Quaternion* dst)
{
    Vec3 n = axis.getNormalized();
    if (n.isZero()) {
        dst->setIdentity();
        return;
    }
    float half = angle * 0.5f;
    float s = std::sin(half);
    // Half the angle is used because the quaternion acts twice on a vector. For 90 degrees about z
    // this gives about (0, 0, 0.7071, 0.7071).
    dst->set(n.x * s, n.y * s, n.z * s, std::cos(half));
}

void Quaternion::createFromRotationMatrix(const Mat4& m, Quaternion* dst)
{
    // getRotation leaves dst unwritten when a scale is zero, so the fallback has to set it.
    if (!m.getRotation(dst)) {
        dst->setIdentity();
    }
}

void Quaternion::conjugate()
{
    x = -x;
    y = -y;
    z = -z;
}

Quaternion Quaternion::getConjugated() const
{
    return Quaternion(-x, -y, -z, w);
}

bool Quaternion::inverse()
{
    float n = lengthSquared();
    // Zero, NaN and overflowing lengths are turned away before anything is changed.
    if (!(n > 0.0f) || !std::isfinite(n)) {
        return false;
    }
    conjugate();
    // The inverse is the conjugate over the squared length: (0, 0, 0, 2) has n = 4 and becomes (0,
    // 0, 0, 0.5). A unit quaternion needs no division.
    if (n != 1.0f) {
        x /= n;
        y /= n;
        z /= n;
        w /= n;
    }
    return true;
}

Quaternion Quaternion::getInversed() const
{
    Quaternion q(*this);
    q.inverse();
    return q;
}

void Quaternion::normalize()
{
    Vec4 v(x, y, z, w);
    v.normalize();
    set(v.x, v.y, v.z, v.w);
}

Quaternion Quaternion::getNormalized() const
{
    Quaternion q(*this);
    q.normalize();
    return q;
}

void Quaternion::multiply(const Quaternion& a, const Quaternion& b, Quaternion* dst)
{
    float nx = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    float ny = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
    float nz = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
    float nw = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    dst->set(nx, ny, nz, nw);
}

void Quaternion::multiply(const Quaternion& q)
{
    multiply(*this, q, this);
}

Quaternion Quaternion::operator*(const Quaternion& q) const
{
    Quaternion r;
    multiply(*this, q, &r);
    return r;
}

Quaternion& Quaternion::operator*=(const Quaternion& q)
{
    multiply(q);
    return *this;
}

// Expands q * v * conjugate(q) into two cross products, without building a matrix. For 90 degrees
// about z and v = (1, 0, 0), t * w is (0, 1, 0) and u.cross(t) is (-1, 0, 0), so the sum is (0, 1,
// 0).
Vec3 Quaternion::operator*(const Vec3& v) const
{
    Vec3 u(x, y, z);
    Vec3 t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
}

float Quaternion::toAxisAngle(Vec3* axis) const
{
    Quaternion q = getNormalized();
    Vec3 v(q.x, q.y, q.z);
    float s = v.length();
    if (!(s > 0.0f)) {
        *axis = Vec3::UNIT_X;
        return 0.0f;
    }
    *axis = v / s;
    // atan2 stays accurate for small angles, where an arc cosine of w would lose precision.
    return 2.0f * std::atan2(s, q.w);
}

void Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst)
{
    float u = 1.0f - t;
    dst->set(a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t);
}

void Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t, Quaternion* dst)
{
    if (t == 0.0f) {
        *dst = a;
        return;
    }
    if (t == 1.0f) {
        *dst = b;
        return;
    }
    float cosTheta = a.dot(b);
    Quaternion target = b;
    // q and -q are the same rotation, so negating one end picks the shorter arc.
    if (cosTheta < 0.0f) {
        cosTheta = -cosTheta;
        target.set(-b.x, -b.y, -b.z, -b.w);
    }
    float wa;
    float wb;
    // sinTheta approaches zero here and would spoil the division in the other branch.
    if (cosTheta > 0.9995f) {
        // Nearly the same rotation: interpolate linearly and renormalise below.
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(cosTheta);
        float sinTheta = std::sin(theta);
        // Halfway from the identity to 90 degrees about z, theta is 45 degrees and both weights
        // are about 0.5412, giving z 0.3827 and w 0.9239, a turn of 45 degrees.
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    dst->set(a.x * wa + target.x * wb, a.y * wa + target.y * wb, a.z * wa + target.z * wb, a.w * wa + target.w * wb);
    if (cosTheta > 0.9995f) {
        dst->normalize();
    }
}

Quaternion Quaternion::lerp(const Quaternion& a, const Quaternion& b, float t)
{
    Quaternion q;
    lerp(a, b, t, &q);
    return q;
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t)
{
    Quaternion q;
    slerp(a, b, t, &q);
    return q;
}

} // namespace engine
