/*
 * Decodes base64 by shifting six bits per symbol into an accumulator and taking a byte out
 * whenever eight are ready. The overload that returns a vector drops the success flag, so
 * malformed and empty text look alike there.
 */
#include "engine/base/Base64.h"

namespace engine {

namespace {

int sextet(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

bool base64Decode(std::string_view text, std::vector<unsigned char>& out)
{
    out.clear();
    // An upper bound: each group of four gives three bytes and a shorter tail at most two, so 7
    // symbols reserve 5.
    out.reserve(text.size() / 4 * 3 + 2);
    unsigned int buffer = 0;
    int bits = 0;
    std::size_t symbols = 0;
    std::size_t padding = 0;
    for (char c : text) {
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = sextet(c);
        if (v < 0 || padding > 0) {
            out.clear();
            return false;
        }
        ++symbols;
        // Used bits are never cleared; they shift out at the top, and the mask below hides them.
        buffer = (buffer << 6) | static_cast<unsigned int>(v);
        bits += 6;
        if (bits >= 8) {
            // For "TQ" (19, 16) the buffer is 1232 with 12 bits; 4 stay behind and 1232 >> 4 gives
            // the byte 77.
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    // A lone trailing symbol carries no whole byte; padding must complete a group of four.
    bool badTail = symbols % 4 == 1;
    // "TQ" and "TQ==" pass, "TQ=" does not.
    bool badPadding = padding > 0 && ((symbols + padding) % 4 != 0 || padding > 2);
    if (badTail || badPadding) {
        out.clear();
        return false;
    }
    return true;
}

std::vector<unsigned char> base64Decode(std::string_view text)
{
    std::vector<unsigned char> out;
    base64Decode(text, out);
    return out;
}

} // namespace engine
