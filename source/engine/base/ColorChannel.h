#pragma once

#include <cstdint>

namespace engine {

// A 0..1 colour channel as a byte: clamped, scaled to 0..255 and rounded (NaN gives 0).
inline uint8_t channelToByte(float v)
{
    if (!(v > 0.0f)) {
        return 0;
    }
    if (v >= 1.0f) {
        return 255;
    }
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

} // namespace engine
