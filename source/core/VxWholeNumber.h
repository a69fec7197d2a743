#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// A stored number as a 32-bit whole number: cut toward zero, held at the
// integer's ends, 0 for NaN. Values read from a file are not clamped to their
// attribute's range, so they can be anything.
inline std::int32_t wholeInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double low = std::numeric_limits<std::int32_t>::min();
    const double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), low, high));
}

// The same for an unsigned 32-bit count: cut toward zero, 0 for NaN and
// negative values, 4294967295 above it.
inline std::uint32_t wholeUInt32(double value)
{
    if (std::isnan(value) || value <= 0) {
        return 0;
    }
    const double high = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(std::min(std::trunc(value), high));
}

// A colour channel of 0 to 255 as a whole number: cut toward zero, held at
// 0 and 255, 0 for NaN.
inline std::uint8_t wholeChannel(double value)
{
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(wholeUInt32(value), 255));
}
