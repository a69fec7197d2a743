/*
 * Implements the length, angle and line-crossing maths of the 2D vector. Angles between vectors
 * come from atan2, so inputs need not be unit length.
 */
#include "engine/math/Vec2.h"

#include <cmath>

namespace engine {

const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ONE(1.0f, 1.0f);
const Vec2 Vec2::UNIT_X(1.0f, 0.0f);
const Vec2 Vec2::UNIT_Y(0.0f, 1.0f);

float Vec2::length() const
{
    // hypot avoids overflow in the squares: (3e20, 4e20) gives 5e20, though x * x would not fit a
    // float.
    return std::hypot(x, y);
}

void Vec2::normalize()
{
    float n = length();
    // Dividing (rather than multiplying by 1/n) keeps tiny vectors finite.
    if (n > 0.0f && std::isfinite(n)) {
        x /= n;
        y /= n;
    }
}

Vec2 Vec2::getNormalized() const
{
    Vec2 v(*this);
    v.normalize();
    return v;
}

float Vec2::getAngle() const
{
    return std::atan2(y, x);
}

float Vec2::getAngle(const Vec2& other) const
{
    // Both arguments scale with the two lengths, which cancel out: from (1, 0) to (0, 2) cross is
    // 2 and dot 0, giving pi/2.
    return std::atan2(cross(other), dot(other));
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    Vec2 d = *this - pivot;
    return Vec2(pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c);
}

bool Vec2::fuzzyEquals(const Vec2& other, float variance) const
{
    return std::fabs(x - other.x) <= variance && std::fabs(y - other.y) <= variance;
}

Vec2 Vec2::forAngle(float a)
{
    return Vec2(std::cos(a), std::sin(a));
}

bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T)
{
    Vec2 ab = B - A;
    Vec2 cd = D - C;
    if (ab.isZero() || cd.isZero()) {
        return false;
    }
    float denom = ab.cross(cd);
    if (denom == 0.0f) {
        return false;
    }
    // Crossing A + S ab = C + T cd with cd removes T, and with ab removes S. Values outside 0..1
    // still succeed, so a segment test must check the range.
    Vec2 ac = C - A;
    if (S) {
        *S = ac.cross(cd) / denom;
    }
    if (T) {
        *T = ac.cross(ab) / denom;
    }
    return true;
}

} // namespace engine
