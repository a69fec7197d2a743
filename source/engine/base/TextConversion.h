#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <cstdarg>
#include <cstdint>
#include <string>

namespace engine {

// The text forms of numbers, points, sizes and rectangles in the engine's
// dictionaries. Every reader is independent of the process locale ("C"
// numbers, "." decimal point), never throws, and answers false for a text
// that does not hold the form, leaving the output untouched.
//
// A number is read the way the C library reads one: leading blanks are
// skipped, an optional sign is taken, and reading stops at the first
// character that cannot continue the number ("12px" is 12). A text that does
// not begin with a number is malformed. Floats that are NaN, infinite or
// beyond the type's range are malformed. Integers beyond the type's range
// give its nearest end; on the unsigned form a minus sign counts backwards
// from the top of the range, as the C library does ("-1" is 4294967295).
bool intFromText(const std::string& text, std::int32_t& value);
bool uintFromText(const std::string& text, std::uint32_t& value);
bool floatFromText(const std::string& text, float& value);
bool doubleFromText(const std::string& text, double& value);

// "{x,y}", "{w,h}" and "{{x,y},{w,h}}", blanks allowed around each part.
bool pointFromText(const std::string& text, Vec2& value);
bool sizeFromText(const std::string& text, Size& value);
bool rectFromText(const std::string& text, Rect& value);

// The same, giving zero for a malformed text.
Vec2 PointFromString(const std::string& text);
Size SizeFromString(const std::string& text);
Rect RectFromString(const std::string& text);

// printf into a text with "C" numbers, whatever the process locale is.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatTextV(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));

} // namespace engine
