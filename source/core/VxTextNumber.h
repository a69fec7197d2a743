#pragma once

#include <cstdint>
#include <string>

// Model ids held as text ("Affected asset", "Object Asset"): the decimal
// number at the start of the text, read the way a stream reads one into a
// variable that starts at 0. Leading blanks are skipped, a sign may come
// first, reading stops at the first character that is not a digit. No number
// gives 0; a number past the ends of the type gives the nearest end; a
// negative number read as unsigned gives 0.
std::int32_t signedNumberFromText(const std::string& text);
std::uint32_t unsignedNumberFromText(const std::string& text);
