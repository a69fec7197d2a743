/*
 * Checks how text is turned into numbers, points, sizes and rectangles, and how numbers are
 * formatted back. Two layers are compared side by side: the ...FromText functions report success
 * and leave their output alone on failure, while the __String getters and the ...FromString
 * functions answer zero instead. Most tests run tables of accepted and refused texts through both.
 * Neither direction may depend on the process locale.
 */
#include "engine/base/TextConversion.h"
#include "engine/base/__String.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace engine;

TEST(TextConversion, IntegersReadLikeTheCLibraryAndSaturate)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t signedValue;
        std::uint32_t unsignedValue;
    };
    // Reading stops at the first character that does not fit, so \"12px\" gives 12 and \"3.9\"
    // gives 3. A negative text wraps for the unsigned result, 4294967296 - 7 = 4294967289, but one
    // too large in size saturates at 4294967295.
    const Case cases[] = {
        {"42", true, 42, 42u},
        {"  -7", true, -7, 4294967289u},
        {"+13", true, 13, 13u},
        {"12px", true, 12, 12u},
        {"3.9", true, 3, 3u},
        {"4294967295", true, 2147483647, 4294967295u},
        {"99999999999999999999999", true, 2147483647, 4294967295u},
        {"-2147483648", true, -2147483648, 2147483648u},
        {"-99999999999", true, -2147483648, 4294967295u},
        {"", false, 0, 0u},
        {"abc", false, 0, 0u},
        {"-", false, 0, 0u},
        {"+-1", false, 0, 0u},
        {" x1", false, 0, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 555 appears in none of the texts, so finding it afterwards proves that a refused text
        // left the output untouched.
        std::int32_t s = 555;
        std::uint32_t u = 555;
        EXPECT_EQ(intFromText(c.text, s), c.ok);
        EXPECT_EQ(uintFromText(c.text, u), c.ok);
        EXPECT_EQ(s, c.ok ? c.signedValue : 555);
        EXPECT_EQ(u, c.ok ? c.unsignedValue : 555u);
        EXPECT_EQ(__String(c.text).intValue(), c.ok ? c.signedValue : 0);
        EXPECT_EQ(__String(c.text).uintValue(), c.ok ? c.unsignedValue : 0u);
    }
}

TEST(TextConversion, FloatsRefuseNonFiniteAndOutOfRange)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // \"1e39\" is beyond the largest float, about 3.4e38, and is refused rather than turned into
    // infinity. \"1,5\" gives 1 because a comma ends the number.
    const Case cases[] = {
        {"1.500000", true, 1.5},   {" -0.25", true, -0.25}, {"+2", true, 2.0},   {"1e3", true, 1000.0},
        {"7.5kg", true, 7.5},      {".5", true, 0.5},       {"nan", false, 0.0}, {"inf", false, 0.0},
        {"-infinity", false, 0.0}, {"1e39", false, 0.0},    {"", false, 0.0},    {"x", false, 0.0},
        {"+-1", false, 0.0},       {"1,5", true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float f = 9.0f;
        EXPECT_EQ(floatFromText(c.text, f), c.ok);
        EXPECT_FLOAT_EQ(f, c.ok ? static_cast<float>(c.value) : 9.0f);
        EXPECT_FLOAT_EQ(__String(c.text).floatValue(), static_cast<float>(c.ok ? c.value : 0.0));
    }
    double d = 0.0;
    // The same text is fine as a double, whose range ends near 1.8e308; 1e999 exceeds that too.
    EXPECT_TRUE(doubleFromText("1e39", d));
    EXPECT_DOUBLE_EQ(d, 1e39);
    EXPECT_FALSE(doubleFromText("1e999", d));
    EXPECT_DOUBLE_EQ(__String("nan").doubleValue(), 0.0);
    EXPECT_DOUBLE_EQ(__String("0.1").doubleValue(), 0.1);
}

TEST(TextConversion, BoolsAreFalseOnlyForEmptyZeroAndFalse)
{
    EXPECT_FALSE(__String("").boolValue());
    EXPECT_FALSE(__String("0").boolValue());
    EXPECT_FALSE(__String("false").boolValue());
    EXPECT_TRUE(__String("1").boolValue());
    EXPECT_TRUE(__String("true").boolValue());
    // The comparison is with the text \"0\", not with the number zero, so \"00\" counts as true.
    EXPECT_TRUE(__String("00").boolValue());
}

TEST(TextConversion, PointSizeAndRectangleForms)
{
    Vec2 p(9.0f, 9.0f);
    EXPECT_TRUE(pointFromText("{1.000,-2.500}", p));
    EXPECT_EQ(p, Vec2(1.0f, -2.5f));
    EXPECT_TRUE(pointFromText(" { 3 , 4 } ", p));
    EXPECT_EQ(p, Vec2(3.0f, 4.0f));
    // Among these are wrong counts of numbers, missing or swapped braces, a value that is not
    // finite, nesting, and text after the closing brace.
    for (const char* bad :
         {"", "{}", "{1}", "{1,2,3}", "1,2", "{1,2", "{a,2}", "{1,nan}", "{{1,2}}", "{1,2}x", "}1,2{"}) {
        SCOPED_TRACE(bad);
        Vec2 untouched(7.0f, 8.0f);
        EXPECT_FALSE(pointFromText(bad, untouched));
        EXPECT_EQ(untouched, Vec2(7.0f, 8.0f));
        EXPECT_EQ(PointFromString(bad), Vec2(0.0f, 0.0f));
        EXPECT_EQ(__String(bad).pointValue(), Vec2(0.0f, 0.0f));
    }

    EXPECT_EQ(SizeFromString("{30.00,40.00}"), Size(30.0f, 40.0f));
    // One missing number discards the whole size; the valid 30 is not kept.
    EXPECT_EQ(SizeFromString("{30.00}"), Size(0.0f, 0.0f));

    Rect r;
    EXPECT_TRUE(rectFromText("{{10.00,20.00},{30.00,40.00}}", r));
    EXPECT_EQ(r.origin, Vec2(10.0f, 20.0f));
    EXPECT_EQ(r.size, Size(30.0f, 40.0f));
    EXPECT_TRUE(rectFromText(" { {1,2} , {3,4} } ", r));
    EXPECT_EQ(r.size, Size(3.0f, 4.0f));
    // The numbers must come as two braced pairs with a comma between them: flat lists, a missing
    // brace or comma, a third pair and a bare number are all refused.
    for (const char* bad : {"", "{1,2,3,4}", "{{1,2},{3,4}", "{{1,2}{3,4}}", "{{1,2},{3,4},{5,6}}", "{{1,2},3}"}) {
        SCOPED_TRACE(bad);
        Rect untouched(1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_FALSE(rectFromText(bad, untouched));
        EXPECT_EQ(untouched.size, Size(1.0f, 1.0f));
        EXPECT_EQ(RectFromString(bad).origin, Vec2(0.0f, 0.0f));
    }
}

TEST(TextConversion, FormattingAndReadingIgnoreTheProcessLocale)
{
    // A locale with a decimal comma, when the system has one.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The returned pointer may be overwritten by the next setlocale call, so the name is copied
    // before switching.
    std::string saved = previous ? previous : "C";
    // When the locale is not installed, setlocale returns null and changes nothing, and the checks
    // below run under the current one.
    bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // With a decimal comma this would read {1,500,-2,000}, which could no longer be split into two
    // numbers.
    EXPECT_EQ(formatText("{%.3f,%.3f}", 1.5, -2.0), "{1.500,-2.000}");
    EXPECT_STREQ(__String::createWithFormat("%f", 0.25)->getCString(), "0.250000");
    EXPECT_FLOAT_EQ(__String("0.25").floatValue(), 0.25f);
    if (switched) {
        // The locale belongs to the whole process and would otherwise leak into later tests.
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
    // A text longer than any fixed buffer.
    std::string longText(1000, 'a');
    EXPECT_EQ(formatText("%s%d", longText.c_str(), 7), longText + "7");
    EXPECT_EQ(formatText("%u", 4294967295u), "4294967295");
}
