#include "core/VxTextNumber.h"

#include <sstream>

std::uint32_t unsignedFromText(const std::string& text)
{
    std::istringstream stream(text);
    std::uint32_t value = 0;
    stream >> value;
    return value;
}
