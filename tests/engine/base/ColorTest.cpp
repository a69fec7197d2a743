/*
 * Checks conversions between the byte colours Color3B and Color4B and the float colour Color4F, in
 * which byte 255 corresponds to 1.0, and the named constants of the three types.
 */
#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Color4F.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Color3B;
using engine::Color4B;
using engine::Color4F;

TEST(Color, ConversionsBetweenTypes)
{
    // Opaque alpha, 255, is filled in unless one is given; going back to three channels drops it.
    EXPECT_EQ(Color4B(Color3B(1, 2, 3)), Color4B(1, 2, 3, 255));
    EXPECT_EQ(Color4B(Color3B(1, 2, 3), 7), Color4B(1, 2, 3, 7));
    EXPECT_EQ(Color3B(Color4B(1, 2, 3, 4)), Color3B(1, 2, 3));
    // 51 / 255 is 0.2.
    EXPECT_EQ(Color4F(Color3B(255, 0, 51), 0.5f), Color4F(1, 0, 0.2f, 0.5f));
    EXPECT_EQ(Color4F(Color4B(0, 255, 0, 255)), Color4F::GREEN);
    EXPECT_EQ(Color4B(Color4F::RED), Color4B::RED);
    EXPECT_EQ(Color3B(Color4F::BLUE), Color3B::BLUE);
    EXPECT_EQ(Color4F(Color3B::WHITE), Color4F::WHITE);
    EXPECT_EQ(Color4F(Color4B::BLACK), Color4F::BLACK);
}

TEST(Color, FloatToByteRoundsAndClamps)
{
    // Every byte survives a trip through float.
    for (int v = 0; v < 256; ++v) {
        Color4B c(v, v, v, v);
        ASSERT_EQ(Color4B(Color4F(c)), c) << v;
    }
    // -1 clamps to 0, 2 clamps to 255, NaN becomes 0, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Color4B(Color4F(-1, 2, NAN, 0.5f)), Color4B(0, 255, 0, 128));
}

TEST(Color, Constants)
{
    EXPECT_EQ(Color3B::WHITE, Color3B(255, 255, 255));
    EXPECT_EQ(Color3B::BLACK, Color3B(0, 0, 0));
    EXPECT_EQ(Color4B::RED, Color4B(255, 0, 0, 255));
    EXPECT_EQ(Color4F::BLUE, Color4F(0, 0, 1, 1));
    EXPECT_NE(Color3B::RED, Color3B::GREEN);
}
