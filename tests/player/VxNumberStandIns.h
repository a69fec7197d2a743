#pragma once

// Numbers that JSON cannot hold (not a number, the infinities) are written
// into a game's description as these stand-ins, exact in a float, then
// replaced in the model files the writer made.

#include <limits>
#include <string>
#include <utility>

namespace playertest {

constexpr float kNotANumber = 12345.5f;
constexpr float kInfinity = 23456.5f;
constexpr float kMinusInfinity = 34567.5f;

// Replaces every stored stand-in, as a 32-bit or a 64-bit float, by the
// value it stands for.
inline void replaceStandIns(std::string& bytes)
{
    const std::pair<float, float> standIns[] = {{kNotANumber, std::numeric_limits<float>::quiet_NaN()},
                                                {kInfinity, std::numeric_limits<float>::infinity()},
                                                {kMinusInfinity, -std::numeric_limits<float>::infinity()}};
    auto encoded = [](char type, const void* value, std::size_t size) {
        std::string text(1, type);
        const auto* raw = static_cast<const unsigned char*>(value);
        for (std::size_t i = size; i-- > 0;) {
            text += static_cast<char>(raw[i]);
        }
        return text;
    };
    for (const auto& [standIn, value] : standIns) {
        const double wide[2] = {standIn, value};
        const std::pair<std::string, std::string> forms[] = {
            {encoded('\xca', &standIn, 4), encoded('\xca', &value, 4)},
            {encoded('\xcb', &wide[0], 8), encoded('\xcb', &wide[1], 8)}};
        for (const auto& [from, to] : forms) {
            for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
                bytes.replace(at, from.size(), to);
            }
        }
    }
}

} // namespace playertest
