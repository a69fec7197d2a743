/*
 * Checks what the script classes have in common: how they are declared on the global object, how
 * natives check `this` and their arguments, how text and numbers are converted, and how wrappers
 * behave once their native object is gone. Some tests run a script and compare its log, others
 * call the conversion helpers directly. Where a shared helper has to be seen from script, a small
 * native is defined on a class prototype or on the global object. Wrappers do not keep their
 * native object alive, so a test can release the object first and then use the wrapper.
 */
#include "support/ScriptCallTable.h"
#include "support/ScriptHostFixture.h"

#include "bindings/VxJsClass.h"
#include "bindings/VxJsLabel.h"
#include "bindings/VxJsMat4.h"
#include "bindings/VxJsModelWrapper.h"
#include "bindings/VxJsNode.h"
#include "bindings/VxJsQuaternion.h"
#include "bindings/VxJsWrapper.h"
#include "core/VxModel.h"
#include "engine/scene/Node.h"
#include "support/VxTestModel.h"

#include <js/GCAPI.h>
#include <js/PropertyAndElement.h>
#include <js/String.h>
#include <jsapi.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The 34 classes in their order, with the number of their instance and
// static functions. Every class has all of its functions; "Component",
// "AnimationModel" and "Mesh Model" are declared without any.
struct ClassRow {
    const char* name;
    // Own properties of the prototype that hold a function, `constructor` left out.
    int functions;
    // The same count taken on the constructor itself.
    int statics;
};

// The order of the rows is part of the check, since the joined names are compared with the order
// in which the global object lists its own. Adding, moving or renaming a class, or changing its
// number of functions, needs a matching change here.
const ClassRow kClassTable[] = {
    {"Component", 0, 0},
    {"Entity", 44, 0},
    {"Scene", 52, 0},
    {"ComponentScript", 10, 0},
    {"Mat4", 3, 8},
    {"Quaternion", 2, 6},
    {"ComponentPhysics3D", 45, 0},
    {"Model3D", 29, 0},
    {"ComponentLabel", 6, 0},
    {"ComponentTrail", 4, 0},
    {"ComponentCollision", 18, 0},
    {"Node", 4, 0},
    {"Camera", 32, 0},
    {"ScenePath", 9, 0},
    {"Animation", 10, 0},
    {"AnimationModel", 0, 0},
    {"System", 0, 13},
    {"Ads", 0, 6},
    {"Button", 11, 0},
    {"Image", 2, 0},
    {"Ui", 5, 0},
    {"Linker", 18, 1},
    {"Physics World", 9, 0},
    {"Mesh Model", 0, 0},
    {"AnimationComponent", 26, 0},
    {"Asset Model", 1, 0},
    {"Label", 4, 0},
    {"Sun", 8, 0},
    {"Point Light", 18, 0},
    {"Spot Light", 20, 0},
    {"Input", 0, 5},
    {"Keyframe Animation Model", 2, 0},
    {"Keyframe Animation", 1, 0},
    {"Sub Scene", 28, 0},
};

// A native of the tests bound to a wrapper class: it reports "null
// reference" once the wrapped object is gone, else gives "alive".
template <const JSClass* (*jsClass)()>
bool probe(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Asking for void is enough because the probe never touches the object. The class comes in as
    // a template argument since a native is a plain function pointer and cannot carry state. When
    // the helper gives null the error is already pending, and returning false hands it to the
    // script.
    if (VxJsClass::nativeThis<void>(cx, args, jsClass()) == nullptr) {
        return false;
    }
    args.rval().setString(JS_NewStringCopyZ(cx, "alive"));
    return true;
}

} // namespace

class ScriptClasses : public ScriptHostTest {
protected:
    // Runs a script in the global object and gives what it logged.
    std::string logOf(const std::string& source) { return run(source); }
    // Puts the native on the prototype that the wrappers of the class share, so a wrapper finds it
    // by ordinary property lookup. The prototype is rooted because defining a function can
    // allocate and so start a collection.
    void defineProbe(const JSClass* jsClass, JSNative native)
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject prototype(cx(), VxJsClass::prototype(cx(), jsClass));
        ASSERT_TRUE(prototype);
        ASSERT_TRUE(JS_DefineFunction(cx(), prototype, "probe", native, 0, 0));
    }
};

TEST_F(ScriptClasses, TheThirtyFourClassesAreDeclaredInOrder)
{
    std::string names;
    std::string table;
    // Builds both expected texts from the table: the names joined by '|', and one line per class
    // such as "Mat4 3/8". The script below builds its text in the same form. It looks at property
    // descriptors, where an accessor has no value and therefore is not counted as a function.
    for (const ClassRow& row : kClassTable) {
        names += std::string(names.empty() ? "" : "|") + row.name;
        table += std::string(row.name) + " " + std::to_string(row.functions) + "/" + std::to_string(row.statics) + "\n";
    }
    // In the global object's own names, in order; enumerable and permanent.
    EXPECT_EQ(textOf("var wanted = '" + names +
                     "'.split('|');"
                     "text = Object.getOwnPropertyNames(globalThis).filter(function (n) {"
                     " return wanted.indexOf(n) >= 0; }).join('|');"),
              names);
    // The filter collects the offenders, so a pass leaves an empty list. The log writes a space
    // after each argument, which is why two spaces stand before the newline.
    EXPECT_EQ(logOf("var bad = '" + names +
                    "'.split('|').filter(function (n) {"
                    " var d = Object.getOwnPropertyDescriptor(globalThis, n);"
                    " return !d || !d.enumerable || d.configurable; });"
                    "log('not enumerable and permanent:', bad.join('|'));"),
              "JS Log: not enumerable and permanent:  \n");
    // The functions of each class.
    EXPECT_EQ(textOf("text = '';"
                     "'" +
                     names +
                     "'.split('|').forEach(function (n) {"
                     " var c = globalThis[n];"
                     " var own = function (o) { return Object.getOwnPropertyNames(o).filter(function (k) {"
                     "  var d = Object.getOwnPropertyDescriptor(o, k);"
                     "  return k !== 'constructor' && typeof d.value === 'function'; }).length; };"
                     " text += n + ' ' + own(c.prototype) + '/' + own(c) + '\\n'; });"),
              table);
}

TEST_F(ScriptClasses, FunctionEntriesAreEnumerablePermanentWithTheirLengths)
{
    // A function's length is the argument count it was declared with, 3 for rotate and 2 for
    // enableTouch. `arr` is neither enumerable nor configurable, so a for...in loop over the
    // prototype meets rotate but not arr.
    EXPECT_EQ(logOf("var d = Object.getOwnPropertyDescriptor(Mat4.prototype, 'rotate');"
                    "var a = Object.getOwnPropertyDescriptor(Mat4.prototype, 'arr');"
                    "log(d.enumerable, d.configurable, Mat4.prototype.rotate.length, a.enumerable, a.configurable,"
                    " ComponentScript.prototype.enableTouch.length);"),
              "JS Log: true false 3 false false 2 \n");
}

TEST_F(ScriptClasses, TheCommonRulesOfNatives)
{
    // A twin whose native object is gone.
    runLoneComponent("globalThis.gone = component;");
    // The last argument runs each row through runLoneComponent, which supplies the `component` the
    // rows name; `gone` was kept from a run before the table. kEnded rows stop at an error, while
    // the kWentOn row gives its message and carries on.
    checkCallRows(
        host(),
        {
            {"new Entity()", "undefined"},
            {"new globalThis['Physics World']()", "undefined"},
            {"gone.inputSignals()", "Error: null reference", ScriptOutcome::kEnded},
            {"component.inputSignals.call({})",
             "TypeError: ComponentScript.prototype.inputSignals called on incompatible Object", ScriptOutcome::kEnded},
            // The error is catchable.
            {"(function () { try { component.emitSignal(1); } catch (e) { return 'caught ' + e.message; }"
             " })()",
             "\"caught expecting 2 arguments - name, value\""},
            // The warning goes on with nothing pending.
            {"component.connectedComponents()", "expecting 1 argument - connection name", ScriptOutcome::kWentOn},
            {"component.attribute(5)", "Error: argument 1 is not a string", ScriptOutcome::kEnded},
        },
        [this](const std::string& script) { return runLoneComponent(script); });
}

TEST_F(ScriptClasses, TextsCrossAsUtf8)
{
    // Creating strings needs an entered realm, and the one entered here serves the whole test.
    JSAutoRealm realm(cx(), host()->global());
    // Malformed input is replaced byte by byte, not once per sequence: the cut-off E2 82 and the
    // overlong C0 AF give two replacement characters each, and the encoded surrogate ED A0 80
    // gives three. The text with FF is written as two literals because a hex escape would
    // otherwise take the following b as another digit.
    const struct {
        const char* native;
        const char16_t* script;
    } cases[] = {
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xF0\x9F\x99\x82", u"\U0001F642"},
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},
        {"\xE2\x82", u"\uFFFD\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.native);
        JS::RootedString string(cx(), VxJsClass::textToString(cx(), c.native));
        ASSERT_TRUE(string);
        std::u16string expected(c.script);
        JS::RootedString wanted(cx(), JS_NewUCStringCopyN(cx(), expected.data(), expected.size()));
        // Starts as unequal, so a comparison that set nothing could not pass as a match.
        int32_t order = 1;
        ASSERT_TRUE(JS_CompareStrings(cx(), string, wanted, &order));
        EXPECT_EQ(order, 0);
    }
    // Back: a script's "é" is the two bytes of its UTF-8 form.
    JS::RootedString accented(cx(), JS_NewUCStringCopyZ(cx(), u"\u00E9\U0001F642"));
    std::string bytes;
    // The second character is a surrogate pair in the script string and has to come out as one
    // sequence of four bytes, not as two halves of three bytes each.
    ASSERT_TRUE(VxJsClass::stringToText(cx(), accented, &bytes));
    EXPECT_EQ(bytes, "\xC3\xA9\xF0\x9F\x99\x82");
}

TEST_F(ScriptClasses, IntegersTruncateTowardZeroAndSaturate)
{
    // In C++ a plain cast of NaN or of a double outside the int32_t range is undefined, so the
    // helper has to settle those cases itself: NaN gives 0, and 1e12 and -1e12 stop at the limits.
    // A script's own `| 0` would wrap them instead.
    const struct {
        double in;
        int32_t out;
    } cases[] = {{2.9, 2}, {-2.9, -2}, {std::nan(""), 0}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {-0.0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(VxJsClass::truncateToInt(c.in), c.out) << c.in;
    }
}

TEST_F(ScriptClasses, WrappersOfGoneObjectsReportNullReference)
{
    defineProbe(VxJsLabel::jsClass(), probe<VxJsLabel::jsClass>);
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject prototype(cx(), VxJsClass::prototype(cx(), VxJsModelWrapper::assetModelClass()));
        // A lambda without captures converts to the function pointer a native has to be. It does
        // the same as the probe template, for the asset model class.
        ASSERT_TRUE(JS_DefineFunction(
            cx(), prototype, "probe",
            [](JSContext* cx, unsigned argc, JS::Value* vp) {
                JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
                if (!VxJsClass::nativeThis<void>(cx, args, VxJsModelWrapper::assetModelClass())) {
                    return false;
                }
                args.rval().setString(JS_NewStringCopyZ(cx, "alive"));
                return true;
            },
            0, 0));
    }
    // Starts with the one reference that the release further down gives up.
    auto* node = new engine::Node();
    auto model = std::make_shared<VxTestModel>("Crate");
    model->setSelfReference(model);
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        // A plain node is enough for a label wrapper here, because the probe asks whether the
        // object exists and does not use it as a label.
        JS::RootedObject nodeWrapper(cx(), VxJsWrapper::wrapRef(cx(), VxJsLabel::jsClass(), node));
        JS::RootedObject modelWrapper(cx(),
                                      VxJsModelWrapper::wrap(cx(), VxJsModelWrapper::assetModelClass(), model.get()));
        // As properties of the global object the wrappers stay reachable for the scripts below
        // after the local roots are gone.
        ASSERT_TRUE(JS_DefineProperty(cx(), global, "node", nodeWrapper, 0));
        ASSERT_TRUE(JS_DefineProperty(cx(), global, "crate", modelWrapper, 0));
    }
    // Shows first that both probes succeed, so that the failures below can be put down to the
    // release.
    EXPECT_EQ(logOf("log(node.probe(), crate.probe());"), "JS Log: alive alive \n");
    // The test's own hold on each object ends here. The wrappers notice and raise an error the
    // script can catch, rather than handing out a stale pointer.
    node->release();
    model.reset();
    EXPECT_EQ(logOf("try { node.probe(); } catch (e) { log(e.message); }"
                    "try { crate.probe(); } catch (e) { log(e.message); }"),
              "JS Log: null reference \nJS Log: null reference \n");
}

TEST_F(ScriptClasses, ManyWrappersAndValuesAreCollected)
{
    std::vector<engine::Node*> nodes;
    {
        JSAutoRealm realm(cx(), host()->global());
        for (int i = 0; i < 20000; ++i) {
            // Every second wrapper gets no node, and wrapping null still has to yield an object.
            // The wrappers are not rooted, so the collector may take them at any time.
            engine::Node* node = i % 2 == 0 ? new engine::Node() : nullptr;
            ASSERT_NE(VxJsNode::wrap(cx(), node), nullptr);
            if (node != nullptr) {
                nodes.push_back(node);
            }
        }
    }
    // By now some wrappers may have been collected and others not, so nodes can go both before and
    // after their wrapper.
    for (engine::Node* node : nodes) {
        node->release();
    }
    // Makes as many short-lived matrices, quaternions and arrays from script; the empty log shows
    // that no message came up.
    EXPECT_EQ(logOf("for (var i = 0; i < 20000; ++i) { new Mat4(); Quaternion.fromEuler(i, 0, 0);"
                    " Mat4.createTranslation(i, 0, 0).arr; }"),
              "");
    // A full collection while the nodes are already released, so finalizing the remaining wrappers
    // must not depend on a live node.
    JS_GC(cx());
}

TEST_F(ScriptClasses, FlagsAndObjectArgumentsFollowTheCommonRules)
{
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        ASSERT_TRUE(JS_DefineFunction(
            cx(), global, "flag",
            [](JSContext*, unsigned argc, JS::Value* vp) {
                JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
                // Array.map passes the element, its index and the array, and the flag is read from
                // the first alone.
                args.rval().setBoolean(VxJsClass::toFlag(args, 0));
                return true;
            },
            1, 0));
        ASSERT_TRUE(JS_DefineFunction(
            cx(), global, "matrixOrQuaternion",
            [](JSContext* cx, unsigned argc, JS::Value* vp) {
                JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
                void* native = nullptr;
                // The index counts from 0 while the message counts from 1, so index 1 is reported
                // as "argument 2". On a mismatch the helper has raised the error, and false passes
                // it on.
                if (!VxJsClass::toInstance(cx, args, 1, {VxJsMat4::jsClass(), VxJsQuaternion::jsClass()},
                                           "a Mat4 or a Quaternion", &native)) {
                    return false;
                }
                // An accepted class does not promise a native object: Quaternion.prototype passes
                // the check but has nothing behind it, which shows as false.
                args.rval().setBoolean(native != nullptr);
                return true;
            },
            2, 0));
    }
    // The rule is not the script's own truthiness: the empty string counts as true here. Zero,
    // NaN, null, undefined and false are the false ones.
    EXPECT_EQ(logOf("log([true, 1, -0.5, 'x', '', {}, false, 0, NaN, null, undefined].map(flag).join(','));"),
              "JS Log: true,true,true,true,true,true,false,false,false,false,false \n");
    // An object that merely has the fields x, y, z and w is refused, since the class decides and
    // not the shape.
    EXPECT_EQ(logOf("log(matrixOrQuaternion(0, new Mat4()), matrixOrQuaternion(0, Quaternion.prototype));"
                    "try { matrixOrQuaternion(0, {x: 0, y: 0, z: 0, w: 1}); } catch (e) { log(e.message); }"),
              "JS Log: true false \nJS Log: argument 2 is not a Mat4 or a Quaternion \n");
}
