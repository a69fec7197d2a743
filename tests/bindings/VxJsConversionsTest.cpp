/*
 * Checks the conversions between script values and engine vectors, boxes, rays, colours,
 * quaternions and matrices, in both directions. For the way in, a script expression makes the
 * value, the native conversion reads it, and the test looks at the answer, the output and the
 * pending exception. For the way out, the native makes an object and the test reads its properties
 * or has a script print it. Tests that need other constructors restart the host on a folder with
 * its own init.js, and enter the realm only after that.
 */
#include "support/CaseName.h"
#include "support/ScriptCallTable.h"
#include "support/ScriptHostFixture.h"
#include "support/TempFolder.h"

#include "bindings/VxJsConversions.h"
#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/math/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/OBB.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

#include <js/CompilationAndEvaluation.h>
#include <js/PropertyAndElement.h>
#include <js/SourceText.h>
#include <jsapi.h>

#include <cmath>
#include <cstring>

// The two flags tell two kinds of failure apart: a value that is no object gives false with
// nothing pending, while a getter that throws gives false and leaves its exception pending. The
// expected vector is compared after a failure too.
struct ToVec3Case {
    const char* source;
    bool ok;
    bool exceptionPending;
    engine::Vec3 expected;
};

// GoogleTest finds this by overload and prints the script source of a failing row instead of its
// bytes.
void PrintTo(const ToVec3Case& c, std::ostream* os)
{
    *os << c.source;
}

// The conversions run as the natives run them: inside a call, the host's
// watch (outside it they run no script code).
class JsValueToVec3 : public ScriptHostTest, public testing::WithParamInterface<ToVec3Case> {};

TEST_P(JsValueToVec3, ReadsXYZ)
{
    const ToVec3Case& c = GetParam();
    // A var at the top level of a script becomes a property of the global object, which is where
    // JS_GetProperty finds the input below.
    ASSERT_EQ(run(std::string("var input = ") + c.source + ";"), "");
    JSAutoRealm realm(cx(), host()->global());
    VxScriptController::Watch call(*host(), nullptr, "native");
    JS::RootedObject global(cx(), host()->global());
    JS::RootedValue value(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), global, "input", &value));
    // Starting from 9 tells an output left alone from one set to zero: {x: 1} must give (1, 0, 0),
    // so the missing y and z are written, while 5 must leave (9, 9, 9).
    engine::Vec3 out(9.0f, 9.0f, 9.0f);
    EXPECT_EQ(jsValueToVec3(cx(), value, &out), c.ok);
    EXPECT_EQ(JS_IsExceptionPending(cx()), c.exceptionPending);
    // The exception of the throwing getter has been checked by now and must not stay on the
    // context for later script calls.
    JS_ClearPendingException(cx());
    EXPECT_EQ(out, c.expected);
}

// Parts are converted as script numbers: true is 1, null is 0, ' 4 ' is 4 and [5] is 5, but a
// missing part is 0 and not NaN. The last row has no x and throws at y, yet expects x still 9, so
// x must not be stored before y has been read.
INSTANTIATE_TEST_SUITE_P(
    Rows, JsValueToVec3,
    testing::Values(ToVec3Case{"({x: 1})", true, false, engine::Vec3(1, 0, 0)},
                    ToVec3Case{"({x: 1.5, y: -2, z: 3})", true, false, engine::Vec3(1.5f, -2, 3)},
                    ToVec3Case{"({x: true, y: false, z: null})", true, false, engine::Vec3(1, 0, 0)},
                    ToVec3Case{"({x: '2', y: ' 4 ', z: [5]})", true, false, engine::Vec3(2, 4, 5)},
                    ToVec3Case{"new JSVec3(7, 8, 9)", true, false, engine::Vec3(7, 8, 9)},
                    ToVec3Case{"5", false, false, engine::Vec3(9, 9, 9)},
                    ToVec3Case{"null", false, false, engine::Vec3(9, 9, 9)},
                    ToVec3Case{"({get y() { throw new Error('no'); }})", false, true, engine::Vec3(9, 9, 9)}),
    [](const testing::TestParamInfo<ToVec3Case>& info) {
        // The sources hold brackets, quotes and spaces, which GoogleTest does not accept in a test
        // name, so a helper builds the name from the index and the source.
        return testsupport::caseName(info.index, info.param.source);
    });

// The same rules with two parts: a z on the object is ignored, a missing x is 0, and a failure
// leaves both parts at 9.
TEST_F(ScriptHostTest, JsValueToVec2ReadsXAndYAsVec3Does)
{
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
        SCOPED_TRACE(c.source);
        ASSERT_EQ(run(std::string("var input = ") + c.source + ";"), "");
        JSAutoRealm realm(cx(), host()->global());
        VxScriptController::Watch call(*host(), nullptr, "native");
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

// This JSVec3 keeps its raw arguments, so the test can see how each number was passed: 2.0 as an
// int32, 0.5 as a double, and -0.0 also as a double, since an int32 has no negative zero.
TEST_F(ScriptHostTest, Vec3ToJsPassesIntegralNumbersAsIntegers)
{
    testsupport::TempFolder folder;
    testsupport::writeFile(folder.path() + "init.js",
                           "function JSVec3(x, y, z) { this.args = [x, y, z]; }\n"
                           "function JSVec2() {} function JSAABB() {} function JSOBB() {} function JSRay() {}");
    // The restart comes before the realm, the Watch and the rooted values, which all have to
    // belong to the host that runs this init.js.
    restartHost(folder.path());
    JSAutoRealm realm(cx(), host()->global());
    VxScriptController::Watch call(*host(), nullptr, "native");
    JS::RootedObject made(cx(), vec3ToJs(cx(), engine::Vec3(2.0f, 0.5f, -0.0f)));
    ASSERT_TRUE(made);
    JS::RootedValue args(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), made, "args", &args));
    JS::RootedObject array(cx(), &args.toObject());
    JS::RootedValue x(cx()), y(cx()), z(cx());
    ASSERT_TRUE(JS_GetElement(cx(), array, 0, &x));
    ASSERT_TRUE(JS_GetElement(cx(), array, 1, &y));
    ASSERT_TRUE(JS_GetElement(cx(), array, 2, &z));
    EXPECT_TRUE(x.isInt32());
    EXPECT_EQ(x.toInt32(), 2);
    EXPECT_TRUE(y.isDouble());
    EXPECT_EQ(y.toDouble(), 0.5);
    ASSERT_TRUE(z.isDouble());
    EXPECT_TRUE(std::signbit(z.toDouble()));

    // The three flags go with x, y and z; the true one makes y arrive as null in place of 2.
    JS::RootedObject empty(cx(), vec3ToJs(cx(), engine::Vec3(1, 2, 3), false, true, false));
    ASSERT_TRUE(empty);
    ASSERT_TRUE(JS_GetProperty(cx(), empty, "args", &args));
    array = &args.toObject();
    ASSERT_TRUE(JS_GetElement(cx(), array, 1, &y));
    EXPECT_TRUE(y.isNull());
}

// Two ways to fail, both giving null: with no init.js there is no JSVec3 and nothing is logged;
// with a JSVec3 that throws, the error is logged.
TEST_F(ScriptHostTest, Vec3ToJsWithoutAWorkingConstructorGivesNull)
{
    testsupport::TempFolder folder;
    restartHost(folder.path());
    {
        // The block ends the realm and the Watch before restartHost replaces the host they were
        // opened on.
        JSAutoRealm realm(cx(), host()->global());
        VxScriptController::Watch call(*host(), nullptr, "native");
        EXPECT_EQ(captureLog([&] { EXPECT_EQ(vec3ToJs(cx(), engine::Vec3(1, 2, 3)), nullptr); }), "");
    }
    testsupport::writeFile(folder.path() + "init.js",
                           "function JSVec3() { throw new Error('refused'); }\n"
                           "function JSVec2() {} function JSAABB() {} function JSOBB() {} function JSRay() {}");
    restartHost(folder.path());
    JSAutoRealm realm(cx(), host()->global());
    VxScriptController::Watch call(*host(), nullptr, "native");
    EXPECT_EQ(captureLog([&] { EXPECT_EQ(vec3ToJs(cx(), engine::Vec3(1, 2, 3)), nullptr); }), "E: Error: refused\n");
    // The conversion has reported the exception and taken it off the context, unlike the reading
    // conversions, which leave a getter's exception pending.
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

TEST_F(ScriptHostTest, Color3BToJsMakesAPlainObject)
{
    JSAutoRealm realm(cx(), host()->global());
    JS::RootedObject colour(cx(), color3BToJs(cx(), engine::Color3B(1, 128, 255)));
    ASSERT_TRUE(colour);
    // 128 and 255 lie beyond a signed byte, so a channel read as signed would come out negative
    // here.
    int expected[] = {1, 128, 255};
    const char* names[] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i) {
        JS::RootedValue value(cx());
        ASSERT_TRUE(JS_GetProperty(cx(), colour, names[i], &value));
        ASSERT_TRUE(value.isInt32()) << names[i];
        EXPECT_EQ(value.toInt32(), expected[i]);
    }
}

TEST_F(ScriptHostTest, BoxesRaysColoursAndOwnedValuesBecomeScriptValues)
{
    // Defines show, which every row below uses to print an object with its constructor's name and
    // its properties.
    ASSERT_TRUE(host()->evaluate(kScriptShowFunction));
    JSAutoRealm realm(cx(), host()->global());
    VxScriptController::Watch call(*host(), nullptr, "native");
    // _extentZ is the z axis times its extent of 6. It differs from _extents, so the expected text
    // tells which of the two is passed: (4, 5, 6) or (0, 0, 6).
    engine::OBB box;
    box._center = engine::Vec3(1, 2, 3);
    box._xAxis = engine::Vec3(1, 0, 0);
    box._yAxis = engine::Vec3(0, 1, 0);
    box._zAxis = engine::Vec3(0, 0, 1);
    box._extents = engine::Vec3(4, 5, 6);
    box._extentZ = engine::Vec3(0, 0, 6);
    const struct {
        JSObject* made;
        const char* shown;
    } cases[] = {
        {vec2ToJs(cx(), engine::Vec2(1.5f, 2), false, true), "JSVec2{x: 1.5, y: null}"},
        {aabbToJs(cx(), engine::AABB(engine::Vec3(0, 1, 2), engine::Vec3(3, 4, 5))),
         "JSAABB{min: JSVec3{x: 0, y: 1, z: 2}, max: JSVec3{x: 3, y: 4, z: 5}}"},
        // The fifth value is the extents, as the start-up scripts read it.
        {obbToJs(cx(), box), "JSOBB{center: JSVec3{x: 1, y: 2, z: 3}, xAxis: JSVec3{x: 1, y: 0, z: 0}, yAxis: "
                             "JSVec3{x: 0, y: 1, z: 0}, zAxis: JSVec3{x: 0, y: 0, z: 1}, extents: JSVec3{x: 4, y: 5, "
                             "z: 6}}"},
        {rayToJs(cx(), engine::Ray(engine::Vec3(0, 0, 1), engine::Vec3(0, 1, 0))),
         "JSRay{origin: JSVec3{x: 0, y: 0, z: 1}, direction: JSVec3{x: 0, y: 1, z: 0}}"},
        {color4BToJs(cx(), engine::Color4B(1, 2, 3, 4)), "Object{r: 1, g: 2, b: 3, a: 4}"},
        {mat4ToJs(cx(), engine::Mat4::createTranslation(7, 8, 9)), "Mat4{}"},
        {quaternionToJs(cx(), engine::Quaternion(0, 0, 1, 0)), "Quaternion{}"},
    };
    JS::RootedObject global(cx(), host()->global());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_NE(c.made, nullptr);
        JS::RootedObject made(cx(), c.made);
        // Attributes of 0 leave the property configurable, so it can be deleted at the end of the
        // round and defined again for the next row.
        ASSERT_TRUE(JS_DefineProperty(cx(), global, "made", made, 0));
        EXPECT_EQ(run("log(show(made));"), std::string("JS Log: ") + c.shown + " \n");
        JS_DeleteProperty(cx(), global, "made");
    }
}

TEST_F(ScriptHostTest, QuaternionsAndMatricesComeBackFromScriptValues)
{
    JSAutoRealm realm(cx(), host()->global());
    VxScriptController::Watch call(*host(), nullptr, "native");
    // Evaluates an expression and returns its value unrooted, so each caller puts the result into
    // a Rooted at once.
    auto value = [&](const char* source) {
        JS::RootedValue result(cx());
        JS::CompileOptions options(cx());
        JS::SourceText<mozilla::Utf8Unit> text;
        // Borrowed means that the text is not copied or freed: the literal has to outlive the
        // evaluation, which it does.
        EXPECT_TRUE(text.init(cx(), source, std::strlen(source), JS::SourceOwnership::Borrowed));
        EXPECT_TRUE(JS::Evaluate(cx(), options, text, &result));
        return result.get();
    };
    // Parts convert as in the vectors (null is 0, true is 1, '2' is 2), but a NaN part refuses the
    // whole value, and out then still equals a default quaternion.
    const struct {
        const char* source;
        bool ok;
        engine::Quaternion expected;
    } quaternions[] = {
        {"Quaternion.fromEuler(0, 0, 0)", true, engine::Quaternion(0, 0, 0, 1)},
        {"({x: 1, y: null, z: true, w: '2'})", true, engine::Quaternion(1, 0, 1, 2)},
        {"({x: NaN, y: 0, z: 0, w: 1})", false, engine::Quaternion()},
        {"5", false, engine::Quaternion()},
    };
    for (const auto& c : quaternions) {
        SCOPED_TRACE(c.source);
        JS::RootedValue v(cx(), value(c.source));
        engine::Quaternion out;
        EXPECT_EQ(jsValueToQuaternion(cx(), v, &out), c.ok);
        EXPECT_EQ(out, c.expected);
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
    }
    engine::Mat4 matrix;
    JS::RootedValue m(cx(), value("Mat4.createTranslation(1, 2, 3)"));
    EXPECT_TRUE(jsValueToMat4(cx(), m, &matrix));
    EXPECT_EQ(matrix, engine::Mat4::createTranslation(1, 2, 3));
    // A plain object with an arr property, the prototype itself and null must all be refused.
    for (const char* notMat4 : {"({arr: []})", "Mat4.prototype", "null"}) {
        JS::RootedValue v(cx(), value(notMat4));
        EXPECT_FALSE(jsValueToMat4(cx(), v, &matrix)) << notMat4;
    }
}
