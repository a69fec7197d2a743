#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Decodes standard base64 (A-Z a-z 0-9 + /). Padding with '=' is optional; white space is skipped.
// Returns false, with `out` emptied, when the text holds any other character, '=' before the end, or
// a length that cannot come from whole bytes.
bool base64Decode(std::string_view text, std::vector<unsigned char>& out);
// The same; malformed text gives an empty result.
std::vector<unsigned char> base64Decode(std::string_view text);

} // namespace engine
