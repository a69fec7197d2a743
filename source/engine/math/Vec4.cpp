/*
 * Implements length and normalisation over all four components, w included.
 */
#include "engine/math/Vec4.h"

#include <cmath>

namespace engine {

const Vec4 Vec4::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
const Vec4 Vec4::ONE(1.0f, 1.0f, 1.0f, 1.0f);
const Vec4 Vec4::UNIT_X(1.0f, 0.0f, 0.0f, 0.0f);
const Vec4 Vec4::UNIT_Y(0.0f, 1.0f, 0.0f, 0.0f);
const Vec4 Vec4::UNIT_Z(0.0f, 0.0f, 1.0f, 0.0f);
const Vec4 Vec4::UNIT_W(0.0f, 0.0f, 0.0f, 1.0f);

float Vec4::length() const
{
    // Double keeps the squares in range: a component of 1e-30 would square to 0 in float, and
    // normalize would then skip the vector.
    double sum = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z +
                 static_cast<double>(w) * w;
    return static_cast<float>(std::sqrt(sum));
}

void Vec4::normalize()
{
    float n = length();
    // Zero, infinite and NaN lengths skip the division, leaving the components as they were.
    if (n > 0.0f && std::isfinite(n)) {
        x /= n;
        y /= n;
        z /= n;
        w /= n;
    }
}

Vec4 Vec4::getNormalized() const
{
    Vec4 v(*this);
    v.normalize();
    return v;
}

} // namespace engine
