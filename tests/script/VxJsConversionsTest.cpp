/*
 * Checks the conversions between script values and engine vectors and colours in both directions.
 * Towards C++, a snippet stores its value in the global input, which is fetched and handed to the
 * converter; towards scripts, the made object is read back property by property. Tests that need
 * their own JSVec3 write an init.js and restart the host on that folder. The context has to be in
 * the realm of the current global before values are touched, so the realm is entered after the
 * last run or restart.
 */
#include "ScriptHostFixture.h"
#include "support/TempFolder.h"

#include "engine/base/Color3B.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "script/api/VxJsConversions.h"

#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <cmath>

// One script expression and what reading it must give. There are three outcomes: success, refusal
// without an exception (not an object), and refusal with the exception still pending (a getter
// threw). On both refusals expected is the vector's starting value, as the output must stay
// untouched.
struct ToVec3Case {
    const char* source;
    bool ok;
    bool exceptionPending;
    engine::Vec3 expected;
};

// GoogleTest finds this by argument lookup and shows the expression of a failing case instead of
// the raw bytes of the struct.
void PrintTo(const ToVec3Case& c, std::ostream* os)
{
    *os << c.source;
}

class JsValueToVec3 : public ScriptHostTest, public testing::WithParamInterface<ToVec3Case> {};

TEST_P(JsValueToVec3, ReadsXYZ)
{
    const ToVec3Case& c = GetParam();
    // An empty log shows that the snippet itself ran, so a later failure belongs to the
    // conversion.
    ASSERT_EQ(run(std::string("var input = ") + c.source + ";"), "");
    JSAutoRealm realm(cx(), host()->global());
    JS::RootedObject global(cx(), host()->global());
    JS::RootedValue value(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), global, "input", &value));
    // Nines tell an untouched output from one that was written with 0 for a missing member.
    engine::Vec3 out(9.0f, 9.0f, 9.0f);
    EXPECT_EQ(jsValueToVec3(cx(), value, &out), c.ok);
    EXPECT_EQ(JS_IsExceptionPending(cx()), c.exceptionPending);
    // An exception left pending would disturb whatever uses the context next.
    JS_ClearPendingException(cx());
    EXPECT_EQ(out, c.expected);
}

// A missing member reads as 0 and the others go through the usual number conversion: true gives 1,
// null 0, ' 4 ' 4 and [5] 5. In the last case y throws when x has already been read, yet the
// output is still (9, 9, 9): it is written only once everything has been read.
INSTANTIATE_TEST_SUITE_P(
    ScriptHost, JsValueToVec3,
    testing::Values(ToVec3Case{"({x: 1})", true, false, engine::Vec3(1, 0, 0)},
                    ToVec3Case{"({x: 1.5, y: -2, z: 3})", true, false, engine::Vec3(1.5f, -2, 3)},
                    ToVec3Case{"({x: true, y: false, z: null})", true, false, engine::Vec3(1, 0, 0)},
                    ToVec3Case{"({x: '2', y: ' 4 ', z: [5]})", true, false, engine::Vec3(2, 4, 5)},
                    ToVec3Case{"new JSVec3(7, 8, 9)", true, false, engine::Vec3(7, 8, 9)},
                    ToVec3Case{"5", false, false, engine::Vec3(9, 9, 9)},
                    ToVec3Case{"null", false, false, engine::Vec3(9, 9, 9)},
                    ToVec3Case{"({get y() { throw new Error('no'); }})", false, true, engine::Vec3(9, 9, 9)}));

TEST_F(ScriptHostTest, JsValueToVec2ReadsXAndYAsVec3Does)
{
    // The columns mean the same as in ToVec3Case. The extra z of the first row is ignored, and a
    // string is refused like any other primitive.
    const struct {
        const char* source;
        bool ok;
        bool exceptionPending;
        engine::Vec2 expected;
    } cases[] = {
        {"({x: 1.5, y: -2, z: 3})", true, false, engine::Vec2(1.5f, -2)},
        {"({y: true})", true, false, engine::Vec2(0, 1)},
        {"new JSVec2(7, 8)", true, false, engine::Vec2(7, 8)},
        {"'text'", false, false, engine::Vec2(9, 9)},
        {"undefined", false, false, engine::Vec2(9, 9)},
        {"({get x() { throw new Error('no'); }})", false, true, engine::Vec2(9, 9)},
    };
    for (const auto& c : cases) {
        // Names the failing expression, since all rows share one test.
        SCOPED_TRACE(c.source);
        ASSERT_EQ(run(std::string("var input = ") + c.source + ";"), "");
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        JS::RootedValue value(cx());
        ASSERT_TRUE(JS_GetProperty(cx(), global, "input", &value));
        engine::Vec2 out(9.0f, 9.0f);
        EXPECT_EQ(jsValueToVec2(cx(), value, &out), c.ok);
        EXPECT_EQ(JS_IsExceptionPending(cx()), c.exceptionPending);
        JS_ClearPendingException(cx());
        EXPECT_EQ(out.x, c.expected.x);
        EXPECT_EQ(out.y, c.expected.y);
    }
}

TEST_F(ScriptHostTest, Vec3ToJsPassesIntegralNumbersAsIntegers)
{
    testsupport::TempFolder folder;
    // This JSVec3 keeps its arguments, which lets the test see the number type each one was passed
    // as.
    testsupport::writeFile(folder.path() + "init.js",
                           "function JSVec3(x, y, z) { this.args = [x, y, z]; }\n"
                           "function JSVec2() {} function JSAABB() {} function JSOBB() {} function JSRay() {}");
    // Only a new start reads the init.js just written. The realm is entered afterwards, as the old
    // global does not survive the restart.
    restartHost(folder.path());
    JSAutoRealm realm(cx(), host()->global());
    JS::RootedObject made(cx(), vec3ToJs(cx(), engine::Vec3(2.0f, 0.5f, -0.0f)));
    ASSERT_TRUE(made);
    JS::RootedValue args(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), made, "args", &args));
    JS::RootedObject array(cx(), &args.toObject());
    JS::RootedValue x(cx()), y(cx()), z(cx());
    ASSERT_TRUE(JS_GetElement(cx(), array, 0, &x));
    ASSERT_TRUE(JS_GetElement(cx(), array, 1, &y));
    ASSERT_TRUE(JS_GetElement(cx(), array, 2, &z));
    // 2.0 has an exact integer form and is passed as one; 0.5 has none.
    EXPECT_TRUE(x.isInt32());
    EXPECT_EQ(x.toInt32(), 2);
    EXPECT_TRUE(y.isDouble());
    EXPECT_EQ(y.toDouble(), 0.5);
    // Negative zero has to stay a double, because an int32 cannot carry its sign. It also compares
    // equal to 0, hence the signbit check.
    ASSERT_TRUE(z.isDouble());
    EXPECT_TRUE(std::signbit(z.toDouble()));

    // The middle flag is the only true one, and it turns y into null.
    JS::RootedObject empty(cx(), vec3ToJs(cx(), engine::Vec3(1, 2, 3), false, true, false));
    ASSERT_TRUE(empty);
    ASSERT_TRUE(JS_GetProperty(cx(), empty, "args", &args));
    array = &args.toObject();
    ASSERT_TRUE(JS_GetElement(cx(), array, 1, &y));
    EXPECT_TRUE(y.isNull());
}

TEST_F(ScriptHostTest, Vec3ToJsWithoutAWorkingConstructorGivesNull)
{
    testsupport::TempFolder folder;
    // The folder has no init.js, so there is no JSVec3 to call: the result is null and nothing is
    // logged.
    restartHost(folder.path());
    {
        // The inner block leaves this realm before the host is restarted, since the realm guard
        // must not outlive its context.
        JSAutoRealm realm(cx(), host()->global());
        EXPECT_EQ(captureLog([&] { EXPECT_EQ(vec3ToJs(cx(), engine::Vec3(1, 2, 3)), nullptr); }), "");
    }
    testsupport::writeFile(folder.path() + "init.js",
                           "function JSVec3() { throw new Error('refused'); }\n"
                           "function JSVec2() {} function JSAABB() {} function JSOBB() {} function JSRay() {}");
    restartHost(folder.path());
    JSAutoRealm realm(cx(), host()->global());
    // A constructor that throws is logged once and also gives null.
    EXPECT_EQ(captureLog([&] { EXPECT_EQ(vec3ToJs(cx(), engine::Vec3(1, 2, 3)), nullptr); }), "E: Error: refused\n");
    // The error was used up by logging it, so the caller has nothing to clear.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(ScriptHostTest, Color3BToJsMakesAPlainObject)
{
    JSAutoRealm realm(cx(), host()->global());
    JS::RootedObject colour(cx(), color3BToJs(cx(), engine::Color3B(1, 128, 255)));
    ASSERT_TRUE(colour);
    int expected[] = {1, 128, 255};
    const char* names[] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i) {
        JS::RootedValue value(cx());
        ASSERT_TRUE(JS_GetProperty(cx(), colour, names[i], &value));
        // Channels arrive as integers from 0 to 255; 128 and 255 would show a mistaken signed
        // byte.
        ASSERT_TRUE(value.isInt32()) << names[i];
        EXPECT_EQ(value.toInt32(), expected[i]);
    }
}
