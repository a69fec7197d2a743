#include "core/VxTextNumber.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// The number at the start of the text, held at the ends of long long; false
// when there is none.
bool leadingNumber(const std::string& text, long long& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    value = std::strtoll(begin, &end, 10);
    return end != begin;
}

}  // namespace

std::int32_t signedNumberFromText(const std::string& text)
{
    long long value = 0;
    if (!leadingNumber(text, value)) {
        return 0;
    }
    const long long low = std::numeric_limits<std::int32_t>::min();
    const long long high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, low, high));
}

std::uint32_t unsignedNumberFromText(const std::string& text)
{
    long long value = 0;
    if (!leadingNumber(text, value) || value < 0) {
        return 0;
    }
    const long long high = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(std::min(value, high));
}
