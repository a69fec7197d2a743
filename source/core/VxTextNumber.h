#pragma once

#include <cstdint>
#include <string>

// Numbers that the data keeps as text (model ids, mouse buttons), read the
// way a text stream reads a number into a variable that starts at 0: leading
// blanks are skipped, an optional sign is taken, reading stops at the first
// character that cannot continue the number, and text that does not begin
// with a number gives 0.
//
// Out-of-range numbers give the nearest end of the type. On the unsigned
// form a minus sign counts backwards from the top of the range ("-1" is
// 4294967295), and anything beyond it gives 4294967295.
std::int32_t signedNumberFromText(const std::string& text);
std::uint32_t unsignedNumberFromText(const std::string& text);
