/*
 * A float colour with alpha that widens the byte colours to 0..1. The way back is in Color3B and
 * Color4B, whose constructors clamp and round.
 */
#pragma once

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"

namespace engine {

// A colour with alpha as floats, normally 0..1 per channel (values outside are kept).
struct Color4F {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Zero by default, so a colour left unset is fully transparent.
    float a = 0.0f;

    Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Channels divided by 255.
    explicit Color4F(const Color3B& c, float aa = 1.0f) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(aa) {}
    // Converting back restores the byte: 127 becomes about 0.498, then about 127.5, which is cut
    // to 127.
    explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    // Exact comparison without tolerance; a NaN channel makes a colour unequal even to itself.
    bool operator==(const Color4F& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const Color4F& c) const { return !(*this == c); }

    static const Color4F WHITE;
    static const Color4F YELLOW;
    static const Color4F BLUE;
    static const Color4F GREEN;
    static const Color4F RED;
    static const Color4F MAGENTA;
    static const Color4F BLACK;
    static const Color4F ORANGE;
    static const Color4F GRAY;
};

} // namespace engine
