#pragma once

#include <cstdint>
#include <string>

// A model id held as text (font, asset, scene and button ids): one stream
// extraction of an unsigned whole number into a variable that starts at 0.
// Leading blanks are skipped and reading stops at the first character that
// is not part of the number; the value is kept whatever the stream's state:
// 0 when no number can be read, the largest value when the digits do not
// fit, and a leading minus negates modulo 2^32.
std::uint32_t unsignedFromText(const std::string& text);
