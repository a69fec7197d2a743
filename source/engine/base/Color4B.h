/*
 * A byte-per-channel colour with alpha, built from Color3B by adding alpha or from Color4F by
 * rounding. Both conversions are explicit, so neither happens unless the code asks for it.
 */
#pragma once

#include "engine/base/Color3B.h"

#include <cstdint>

namespace engine {

// Declared only, since Color4F.h includes this header.
struct Color4F;

// A colour with alpha, 0..255 per channel.
struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    // A default-constructed colour is therefore transparent black, while one made from a Color3B
    // is opaque by default.
    uint8_t a = 0;

    Color4B() = default;
    constexpr Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
    explicit Color4B(const Color3B& c, uint8_t aa = 255) : r(c.r), g(c.g), b(c.b), a(aa) {}
    // Each channel clamped to 0..1 and scaled to 0..255, rounded.
    explicit Color4B(const Color4F& c);

    // Alpha counts too: two fully transparent colours with different red are unequal.
    bool operator==(const Color4B& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const Color4B& c) const { return !(*this == c); }

    static const Color4B WHITE;
    static const Color4B YELLOW;
    static const Color4B BLUE;
    static const Color4B GREEN;
    static const Color4B RED;
    static const Color4B MAGENTA;
    static const Color4B BLACK;
    static const Color4B ORANGE;
    static const Color4B GRAY;
};

} // namespace engine
