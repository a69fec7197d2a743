#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// A parameterised case's name as the test output shows it: its place in the
// table, then the text with every character other than an ASCII letter or
// digit turned into '_' (gtest takes no others), so that a failing line says
// which row failed: "3_abcdefghi". The place keeps names of equal texts apart.
inline std::string caseName(std::size_t index, const std::string& text)
{
    std::string name = std::to_string(index) + "_";
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return text.empty() ? name + "empty" : name;
}

} // namespace testsupport
