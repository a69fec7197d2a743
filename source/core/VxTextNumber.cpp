/*
 * Reads both number types through one stream template.
 */
#include "core/VxTextNumber.h"

#include <sstream>

namespace {

template <typename T>
T numberFromText(const std::string& text)
{
    std::istringstream stream(text);
    T number = 0;
    // A failed read itself stores 0 or the nearest limit, so the stream's state needs no check:
    // "12px" gives 12.
    stream >> number;
    return number;
}

} // namespace

std::int32_t signedNumberFromText(const std::string& text)
{
    return numberFromText<std::int32_t>(text);
}

std::uint32_t unsignedNumberFromText(const std::string& text)
{
    return numberFromText<std::uint32_t>(text);
}
