/*
 * Provides tolerance checks for vectors, rotations and matrices that return a gtest
 * AssertionResult, so a failing EXPECT_TRUE prints the values involved.
 */
#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>

// Approximate comparisons for the math tests, reported with both values.
inline testing::AssertionResult nearVec3(const engine::Vec3& actual, const engine::Vec3& expected, float tol = 1e-5f)
{
    // The tolerance is absolute and applies per component. A NaN makes its comparison false and
    // ends in the failure branch.
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Quaternions q and -q are the same rotation.
inline testing::AssertionResult sameRotation(const engine::Quaternion& a, const engine::Quaternion& b,
                                             float tol = 1e-5f)
{
    // For unit quaternions this is the cosine of half the angle between the rotations. The default
    // tolerance therefore accepts about 0.009 radians, and inputs must have unit length.
    float d = std::fabs(a.dot(b));
    if (std::fabs(d - 1.0f) <= tol) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x
                                       << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

inline testing::AssertionResult nearMat4(const engine::Mat4& actual, const engine::Mat4& expected, float tol = 1e-5f)
{
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that a NaN element counts as a mismatch; a plain > would let
        // it through.
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tol)) {
            return testing::AssertionFailure() << "element " << i << ": " << actual.m[i] << " != " << expected.m[i];
        }
    }
    return testing::AssertionSuccess();
}
