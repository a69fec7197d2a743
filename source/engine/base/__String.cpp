/*
 * Wraps a text as an autoreleased engine object and converts it on demand, each number reader
 * passing it to the locale-independent conversions and giving zero when they answer false.
 */
#include "engine/base/__String.h"

#include "engine/base/TextConversion.h"

#include <cstdarg>

namespace engine {

__String* __String::create(const std::string& text)
{
    auto* string = new __String(text);
    string->autorelease();
    return string;
}

__String* __String::createWithFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    auto* string = new __String(formatTextV(format, arguments));
    va_end(arguments);
    string->autorelease();
    return string;
}

int __String::intValue() const
{
    std::int32_t value = 0;
    return intFromText(_string, value) ? value : 0;
}

unsigned int __String::uintValue() const
{
    std::uint32_t value = 0;
    return uintFromText(_string, value) ? value : 0u;
}

float __String::floatValue() const
{
    float value = 0.0f;
    return floatFromText(_string, value) ? value : 0.0f;
}

double __String::doubleValue() const
{
    double value = 0.0;
    return doubleFromText(_string, value) ? value : 0.0;
}

// Compares the whole text exactly, so "0.0", "FALSE" and " 0" all count as true.
bool __String::boolValue() const
{
    return !_string.empty() && _string != "0" && _string != "false";
}

Vec2 __String::pointValue() const
{
    return PointFromString(_string);
}

} // namespace engine
