/*
 * Implements length, normalisation and angle for 3D vectors.
 */
#include "engine/math/Vec3.h"

#include <cmath>

namespace engine {

const Vec3 Vec3::ZERO(0.0f, 0.0f, 0.0f);
const Vec3 Vec3::ONE(1.0f, 1.0f, 1.0f);
const Vec3 Vec3::UNIT_X(1.0f, 0.0f, 0.0f);
const Vec3 Vec3::UNIT_Y(0.0f, 1.0f, 0.0f);
const Vec3 Vec3::UNIT_Z(0.0f, 0.0f, 1.0f);

float Vec3::length() const
{
    // Summed in double because float squares overflow or vanish: 1e30 squared is 1e60.
    double sum = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
    return static_cast<float>(std::sqrt(sum));
}

void Vec3::normalize()
{
    float n = length();
    // An infinite or NaN length also leaves the vector unchanged.
    if (n > 0.0f && std::isfinite(n)) {
        x /= n;
        y /= n;
        z /= n;
    }
}

Vec3 Vec3::getNormalized() const
{
    Vec3 v(*this);
    v.normalize();
    return v;
}

float Vec3::angle(const Vec3& a, const Vec3& b)
{
    // atan2 stays accurate near 0 and pi, where acos loses precision.
    return std::atan2(a.cross(b).length(), a.dot(b));
}

} // namespace engine
