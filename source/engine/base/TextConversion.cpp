/*
 * Reads numbers, points, sizes and rectangles from text, and formats text printf-style in the C
 * locale. Numbers are parsed by std::from_chars once blanks and signs are dealt with; the brace
 * forms build on that, a rectangle being split into a point and a size. The FromText functions
 * write their result only on success, and the FromString ones rely on this by starting from zeros.
 */
#include "engine/base/TextConversion.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <locale.h>

namespace engine {

namespace {

// std::isspace would follow the current locale; this set is fixed.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* skipBlanks(const char* begin, const char* end)
{
    while (begin < end && isBlank(*begin)) {
        ++begin;
    }
    return begin;
}

// The magnitude of a decimal integer after blanks and an optional sign;
// false when no digit follows. A magnitude beyond 64 bits saturates.
bool integerPrefix(const std::string& text, bool& negative, std::uint64_t& magnitude)
{
    const char* p = skipBlanks(text.data(), text.data() + text.size());
    const char* end = text.data() + text.size();
    negative = false;
    // The sign is read by hand because from_chars accepts neither '+' nor, for unsigned types,
    // '-'.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // With a digit guaranteed here, being out of range is the only way from_chars can still fail.
    // "+-5" stops here too.
    if (p == end || *p < '0' || *p > '9') {
        return false;
    }
    // Parsing ends at the first other character, so "12abc" gives 12.
    auto result = std::from_chars(p, end, magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        magnitude = std::numeric_limits<std::uint64_t>::max();
    }
    return true;
}

template <typename T>
bool floatingFromRange(const char* begin, const char* end, T& value)
{
    const char* p = skipBlanks(begin, end);
    // from_chars takes '-' but not '+'. Once '+' is skipped, "+-1" would read as -1, so that pair
    // is refused.
    if (p < end && *p == '+') {
        ++p;
        if (p < end && *p == '-') {
            return false;
        }
    }
    T parsed = 0;
    auto result = std::from_chars(p, end, parsed, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which the second test rejects. Text after the number
    // is ignored: "1.5px" gives 1.5.
    if (result.ec != std::errc() || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

// The text between the braces of "{...}", blanks around it allowed.
bool insideBraces(const std::string& text, std::string& inside)
{
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    // The length test comes first: it keeps last - 1 in range for blank text and stops a lone
    // brace from counting as both ends.
    if (last - first < 2 || text[first] != '{' || text[last - 1] != '}') {
        return false;
    }
    inside = text.substr(first + 1, last - first - 2);
    return true;
}

bool pairFromText(const std::string& text, float& first, float& second)
{
    std::string inside;
    if (!insideBraces(text, inside)) {
        return false;
    }
    std::size_t comma = inside.find(',');
    // Exactly one comma and no inner braces, so "{1,2,3}" and "{{1,2}" fail. When no brace is
    // found the search returns npos, which is not below comma.
    if (comma == std::string::npos || inside.find_first_of("{},", comma + 1) != std::string::npos ||
        inside.find_first_of("{}") < comma) {
        return false;
    }
    float a = 0.0f;
    float b = 0.0f;
    if (!floatingFromRange(inside.data(), inside.data() + comma, a) ||
        !floatingFromRange(inside.data() + comma + 1, inside.data() + inside.size(), b)) {
        return false;
    }
    first = a;
    second = b;
    return true;
}

locale_t cLocale()
{
    // Made once and kept for the whole run. newlocale returns null on failure, and formatTextV
    // then formats in the locale already set.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

std::string formatTextV(const char* format, va_list arguments)
{
    locale_t previous = static_cast<locale_t>(nullptr);
    // uselocale affects only the calling thread. In the C locale 1.5 is written with a point,
    // whatever decimal sign the program's locale has.
    if (cLocale() != static_cast<locale_t>(nullptr)) {
        previous = uselocale(cLocale());
    }
    va_list copy;
    // The first vsnprintf uses up its argument list, so it gets a copy and the original stays
    // usable for a second pass.
    va_copy(copy, arguments);
    char buffer[256];
    int length = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    std::string text;
    // length leaves out the terminator, so 255 characters still fit and 256 need the second pass.
    // A negative length, a formatting error, gives empty text.
    if (length >= 0 && static_cast<std::size_t>(length) < sizeof(buffer)) {
        text.assign(buffer, static_cast<std::size_t>(length));
    } else if (length >= 0) {
        // One extra character for the terminator, cut off again afterwards: 300 characters need
        // 301.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), format, arguments);
        text.resize(static_cast<std::size_t>(length));
    }
    // Null means the locale was not switched, so there is nothing to restore.
    if (previous != static_cast<locale_t>(nullptr)) {
        uselocale(previous);
    }
    return text;
}

bool intFromText(const std::string& text, std::int32_t& value)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!integerPrefix(text, negative, magnitude)) {
        return false;
    }
    if (negative) {
        // The negative side reaches one further, so 2147483648 itself is allowed. Negating in 64
        // bits keeps that case from overflowing, and "-2147483649" saturates to the minimum.
        value = magnitude > 2147483648ull ? std::numeric_limits<std::int32_t>::min()
                                          : static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    } else {
        value =
            magnitude > 2147483647ull ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(magnitude);
    }
    return true;
}

bool uintFromText(const std::string& text, std::uint32_t& value)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!integerPrefix(text, negative, magnitude)) {
        return false;
    }
    // Too large a magnitude gives the maximum whatever the sign; otherwise a minus wraps modulo
    // 2^32, so "-5" becomes 4294967291.
    if (magnitude > 4294967295ull) {
        value = std::numeric_limits<std::uint32_t>::max();
    } else {
        auto small = static_cast<std::uint32_t>(magnitude);
        value = negative ? 0u - small : small;
    }
    return true;
}

bool floatFromText(const std::string& text, float& value)
{
    return floatingFromRange(text.data(), text.data() + text.size(), value);
}

bool doubleFromText(const std::string& text, double& value)
{
    return floatingFromRange(text.data(), text.data() + text.size(), value);
}

bool pointFromText(const std::string& text, Vec2& value)
{
    float x = 0.0f;
    float y = 0.0f;
    if (!pairFromText(text, x, y)) {
        return false;
    }
    value = Vec2(x, y);
    return true;
}

bool sizeFromText(const std::string& text, Size& value)
{
    float width = 0.0f;
    float height = 0.0f;
    if (!pairFromText(text, width, height)) {
        return false;
    }
    value = Size(width, height);
    return true;
}

bool rectFromText(const std::string& text, Rect& value)
{
    std::string inside;
    if (!insideBraces(text, inside)) {
        return false;
    }
    // "{x,y},{w,h}": the origin ends at the first closing brace.
    std::size_t close = inside.find('}');
    // For "{{1,2},{3,4}}" the inside is "{1,2},{3,4}": the brace is at 4, the comma at 5, and the
    // size is read from 6 on.
    if (close == std::string::npos) {
        return false;
    }
    std::size_t comma = close + 1;
    while (comma < inside.size() && isBlank(inside[comma])) {
        ++comma;
    }
    if (comma >= inside.size() || inside[comma] != ',') {
        return false;
    }
    Vec2 origin;
    Size size;
    // Each half keeps its own braces, because both parsers expect them.
    if (!pointFromText(inside.substr(0, close + 1), origin) || !sizeFromText(inside.substr(comma + 1), size)) {
        return false;
    }
    value = Rect(origin, size);
    return true;
}

// Malformed text gives the zero point, which cannot be told from "{0,0}"; pointFromText reports
// the difference.
Vec2 PointFromString(const std::string& text)
{
    Vec2 value(0.0f, 0.0f);
    pointFromText(text, value);
    return value;
}

Size SizeFromString(const std::string& text)
{
    Size value(0.0f, 0.0f);
    sizeFromText(text, value);
    return value;
}

Rect RectFromString(const std::string& text)
{
    Rect value(0.0f, 0.0f, 0.0f, 0.0f);
    rectFromText(text, value);
    return value;
}

std::string formatText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatTextV(format, arguments);
    va_end(arguments);
    return text;
}

} // namespace engine
