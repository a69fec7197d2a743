/*
 * Drives the script host and checks what it logs, what it returns and that it goes on working
 * afterwards. Most tests pass source text to run() and compare the log it gives back; those with
 * component scripts capture the log around the calls they make. Tables of rows share one test
 * body. Limits of time and heap are set on the host before the scripts that meet them. Natives
 * added to the global object reach the test through namespace variables, which the test empties
 * again. A stop request stays in the process until another IdleApplication is made, so tests that
 * raise one end by making one.
 */
#include "bindings/VxComponentScript.h"
#include "support/CaseName.h"
#include "support/ScriptHostFixture.h"
#include "support/TempFolder.h"

#include <js/Conversions.h>
#include <js/PropertyAndElement.h>
#include <js/ValueArray.h>
#include <jsapi.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The line break that ends a text adds no empty element: "a\nb\n" gives two elements and an empty
// text gives none. The size can therefore be compared with the number of lines logged.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Empty bodies are enough, since start-up looks for the functions and the rows using this text do
// not build objects. A row puts it in the file that is not broken, so finding all five shows that
// the other file's failure did not keep this one from running.
const char* const kAllConstructors = "function JSVec3(x, y, z) {}\n"
                                     "function JSVec2(x, y) {}\n"
                                     "function JSAABB(a, b) {}\n"
                                     "function JSOBB(c, x, y, z, e) {}\n"
                                     "function JSRay(o, d) {}\n";

} // namespace

// The fixture has started the host by now, so the first check reads the log of that start: exactly
// one line, hence no error from the project's scripts. The last three checks reach the same host
// by three ways, including from the bare engine context.
TEST_F(ScriptHostTest, StartsWithTheProjectScriptsAndFindsTheFiveConstructors)
{
    EXPECT_EQ(startupLog_, "[VxScriptController::buildConstructors]\n");
    ASSERT_NE(cx(), nullptr);
    ASSERT_NE(host()->global(), nullptr);
    for (uint8_t index = 0; index < VxScriptController::kConstructorCount; ++index) {
        EXPECT_NE(host()->jsConstructor(index), nullptr) << int(index);
    }
    // The count itself is one past the last valid index, and must give null.
    EXPECT_EQ(host()->jsConstructor(VxScriptController::kConstructorCount), nullptr);
    EXPECT_EQ(VxScriptController::getInstance(), host());
    EXPECT_TRUE(VxScriptController::hasInstance());
    EXPECT_EQ(VxScriptController::fromContext(cx()), host());
}

// The question is put twice because a first asking that started a host would still answer false;
// the second would then find the host and answer true.
TEST_F(ScriptHostTest, HasInstanceNeverStartsTheHost)
{
    VxScriptController::destroyInstance();
    EXPECT_FALSE(VxScriptController::hasInstance());
    EXPECT_FALSE(VxScriptController::hasInstance());
}

// The vector v serves as both centre and extents of obb, so obb.center.y is its 2.5 and
// obb.extents.z its -3. Object.keys giving just x,y,z shows that the components are the object's
// own enumerable properties, with nothing else beside them.
TEST_F(ScriptHostTest, ProjectConstructorsBuildPlainNumericObjects)
{
    EXPECT_EQ(run("var v = new JSVec3(1, 2.5, -3); var w = new JSVec2(4, 5);"
                  "var box = new JSAABB(new JSVec3(0, 0, 0), new JSVec3(1, 1, 1));"
                  "var obb = new JSOBB(v, new JSVec3(1, 0, 0), new JSVec3(0, 1, 0), new JSVec3(0, 0, 1), v);"
                  "var ray = new JSRay(v, new JSVec3(0, 0, 1));"
                  "log(v.x, v.y, v.z, w.x, w.y, box.min.x, box.max.z, obb.center.y, obb.extents.z,"
                  "    ray.origin.x, ray.direction.z, typeof v.x, Object.keys(v).join());"),
              "JS Log: 1 2.5 -3 4 5 0 1 2.5 -3 1 1 number x,y,z \n");
}

// One start of the host on a folder with the given scripts. Null and "" differ: null leaves the
// file out, while "" writes an empty file, which runs without error.
struct StartupCase {
    const char* name;
    const char* initJs;  // null: no file
    const char* eventJs; // null: no file
    // One prefix for each line the start logs, in order. Their number is checked too, so an
    // unexpected extra line fails the row. The mark {folder}/ is replaced when the test runs, as
    // the temporary folder is not known when the table is built.
    std::vector<std::string> expectedLinePrefixes;
    // The indices that must give a constructor; the test expects null at the others.
    std::set<uint8_t> constructors;
};

// GoogleTest finds this overload by argument type and prints the row's name in a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const StartupCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupFailures : public ScriptHostTest, public testing::WithParamInterface<StartupCase> {};

TEST_P(StartupFailures, LogTheirLineAndStartUpGoesOn)
{
    // The files have to be written before restartHost, which starts a host on the folder and gives
    // back what that start logged.
    const StartupCase& c = GetParam();
    testsupport::TempFolder folder;
    if (c.initJs != nullptr) {
        testsupport::writeFile(folder.path() + "init.js", c.initJs);
    }
    if (c.eventJs != nullptr) {
        testsupport::writeFile(folder.path() + "Event.js", c.eventJs);
    }
    std::string startup = restartHost(folder.path());
    std::vector<std::string> logged = lines(startup);
    // An assertion rather than an expectation: the loop below indexes the prefixes by the logged
    // lines and would run past their end if there were more lines.
    ASSERT_EQ(logged.size(), c.expectedLinePrefixes.size()) << startup;
    for (std::size_t i = 0; i < logged.size(); ++i) {
        std::string expected = c.expectedLinePrefixes[i];
        std::size_t folderMark = expected.find("{folder}/");
        // The mark is nine characters long, slash included, and the folder's path brings its own
        // slash at the end, as the file names are appended to it directly.
        if (folderMark != std::string::npos) {
            expected.replace(folderMark, 9, folder.path());
        }
        // Comparing just a prefix leaves the engine's wording free after, say, "E: SyntaxError: ".
        EXPECT_EQ(logged[i].substr(0, expected.size()), expected) << "line " << i;
    }
    for (uint8_t index = 0; index < VxScriptController::kConstructorCount; ++index) {
        EXPECT_EQ(host()->jsConstructor(index) != nullptr, c.constructors.count(index) == 1) << int(index);
    }
    // The host still runs scripts.
    EXPECT_EQ(run("log('alive')"), "JS Log: alive \n");
}

// A broken file is logged in two lines, the error and the file's path, and the search for
// constructors still runs. That search ends at its first failure: in Vec2Missing three later
// constructors are defined, yet index 0 alone is filled. A value that is missing or no function is
// told as "is not a constructor", while a read that throws is told as "constructor not found",
// without the getter's own error. Files that do not exist add no line of their own. The bytes ff
// fe cannot occur in UTF-8, so InvalidUtf8 fails before its script can run.
INSTANTIATE_TEST_SUITE_P(
    Rows, StartupFailures,
    testing::Values(StartupCase{"SyntaxErrorInInit",
                                "function JSVec3( {",
                                kAllConstructors,
                                {"E: SyntaxError: ", "[VxScriptController] file evaluation error: {folder}/init.js",
                                 "[VxScriptController::buildConstructors]"},
                                {0, 1, 2, 3, 4}},
                    StartupCase{"ThrowInEvent",
                                kAllConstructors,
                                "throw new Error('broken');",
                                {"E: Error: broken", "[VxScriptController] file evaluation error: {folder}/Event.js",
                                 "[VxScriptController::buildConstructors]"},
                                {0, 1, 2, 3, 4}},
                    StartupCase{"Vec2Missing",
                                "function JSVec3() {} function JSAABB() {} function JSOBB() {} function JSRay() {}",
                                "",
                                {"[VxScriptController::buildConstructors]", "E: Vec2 is not a constructor"},
                                {0}},
                    StartupCase{"Vec3NotAnObject",
                                "var JSVec3 = 5;",
                                "",
                                {"[VxScriptController::buildConstructors]", "E: Vec3 is not a constructor"},
                                {}},
                    StartupCase{"RayReadFails",
                                "function JSVec3() {} function JSVec2() {} function JSAABB() {} function JSOBB() {}"
                                "Object.defineProperty(this, 'JSRay', {get: function() { throw new Error('no'); }});",
                                "",
                                {"[VxScriptController::buildConstructors]", "E: Ray constructor not found"},
                                {0, 1, 2, 3}},
                    StartupCase{"NoFilesAtAll",
                                nullptr,
                                nullptr,
                                {"[VxScriptController::buildConstructors]", "E: Vec3 is not a constructor"},
                                {}},
                    StartupCase{"InvalidUtf8",
                                "var a = '\xff\xfe';",
                                kAllConstructors,
                                {"E: ", "[VxScriptController] file evaluation error: {folder}/init.js",
                                 "[VxScriptController::buildConstructors]"},
                                {0, 1, 2, 3, 4}}),
    [](const testing::TestParamInfo<StartupCase>& info) { return std::string(info.param.name); });

// Here expected is the whole log of the run, not a prefix, so a row also fails on a line too many.
// The source has to end without an uncaught error, because the test checks ok as well.
struct LogCase {
    const char* name;
    const char* source;
    const char* expected;
};

void PrintTo(const LogCase& c, std::ostream* os)
{
    *os << c.name;
}

class GlobalFunctions : public ScriptHostTest, public testing::WithParamInterface<LogCase> {};

// The flag starts false, so a run() that did not set it would fail the check as well.
TEST_P(GlobalFunctions, BehaveAsScriptsExpect)
{
    bool ok = false;
    EXPECT_EQ(run(GetParam().source, &ok), GetParam().expected);
    EXPECT_TRUE(ok);
}

// In BezierMidpoint the weights at 0.5 are 1/8, 3/8, 3/8 and 1/8, so x is 3/8 + 1/8 = 0.5 and y is
// 3/8 + 3/8 = 0.75. Plain objects do as points, but the result is a JSVec3. A missing component
// counts as 0 and true as 1; a missing or non-object point gives undefined without an error. An
// argument whose conversion throws is left out of the line and its exception does not reach the
// script. In TextIsUtf8 the doubled backslash leaves the escape to the engine, so both spellings
// of the letter must come out as the same two bytes.
INSTANTIATE_TEST_SUITE_P(
    Rows, GlobalFunctions,
    testing::Values(LogCase{"LogJoinsWithTrailingBlanks", "log('a', 1)", "JS Log: a 1 \n"},
                    LogCase{"LogWithoutArgumentsLogsNothing", "log()", ""},
                    LogCase{"Warning", "warning('x')", "JS Log Warning: x \n"},
                    LogCase{"Error", "error('x')", "JS Log Error: x \n"},
                    LogCase{"PercentSignsStayLiteral", "log('100% %s %d %n')", "JS Log: 100% %s %d %n \n"},
                    LogCase{"TextIsUtf8", "log('\xc3\xa9t\xc3\xa9', '\xe6\x97\xa5\\u00e9')",
                            "JS Log: \xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xc3\xa9 \n"},
                    LogCase{"OtherValuesByStringConversion", "log(null, undefined, true, 2.5, {}, [1, 2])",
                            "JS Log: null undefined true 2.5 [object Object] 1,2 \n"},
                    LogCase{"UnconvertibleArgumentsAreSkipped",
                            "log(Symbol('s'), {toString: function() { throw 1; }}, 'kept')", "JS Log: kept \n"},
                    LogCase{"LogReturnsNothing", "log(typeof log('x'))", "JS Log: x \nJS Log: undefined \n"},
                    LogCase{
                        "SetTimeoutNeverRuns",
                        "var ran = false; var r = setTimeout(function() { ran = true; log('ran'); }, 0); log(ran, r)",
                        "JS Log: false undefined \n"},
                    LogCase{"BezierMidpoint",
                            "var p = bezierPoint(0.5, {x: 0, y: 0, z: 0}, {x: 0, y: 1, z: 0}, {x: 1, y: 1, z: 0},"
                            "    {x: 1, y: 0, z: 0});"
                            "log(p instanceof JSVec3, p.x, p.y, p.z)",
                            "JS Log: true 0.5 0.75 0 \n"},
                    LogCase{"BezierEnds",
                            "var a = new JSVec3(1, 2, 3), b = new JSVec3(4, 5, 6), c = new JSVec3(7, 8, 9),"
                            "    d = new JSVec3(-1, -2, -3);"
                            "var s = bezierPoint(0, a, b, c, d), e = bezierPoint(1, a, b, c, d);"
                            "log(s.x, s.y, s.z, e.x, e.y, e.z)",
                            "JS Log: 1 2 3 -1 -2 -3 \n"},
                    LogCase{"BezierWithFourArgumentsGivesNothing",
                            "var a = {x: 1, y: 1, z: 1}; log(bezierPoint(0.5, a, a, a))", "JS Log: undefined \n"},
                    LogCase{"BezierWithAPointThatIsNotAnObject",
                            "var a = {x: 1, y: 1, z: 1}; log(bezierPoint(0.5, a, 7, a, a))", "JS Log: undefined \n"},
                    LogCase{"BezierReadsMissingAndFlagComponents",
                            "var p = bezierPoint(0, {x: true}, {}, {}, {}); log(p.x, p.y, p.z)", "JS Log: 1 0 0 \n"},
                    LogCase{"ColourPropertiesAreEnumerableAndPermanent",
                            "var c = HSVtoRGB(0, 0, 1); log(Object.keys(c).join(), delete c.r, c.r)",
                            "JS Log: r,g,b false 255 \n"}),
    [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// The arguments are script text pasted between the brackets of the call, so a row can pass
// strings, NaN or Infinity as easily as numbers.
struct HsvCase {
    const char* arguments;
    int r, g, b;
};

void PrintTo(const HsvCase& c, std::ostream* os)
{
    *os << c.arguments;
}

class HsvToRgb : public ScriptHostTest, public testing::WithParamInterface<HsvCase> {};

// The channels are read back through log, which would show a fraction if one were left, so the
// rows also check that the channels are whole numbers.
TEST_P(HsvToRgb, GivesItsTableOfValues)
{
    const HsvCase& c = GetParam();
    std::string expected =
        "JS Log: " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " \n";
    EXPECT_EQ(run(std::string("var c = HSVtoRGB(") + c.arguments + "); log(c.r, c.g, c.b)"), expected) << c.arguments;
}

// The sector is the whole part of six times the hue, and channels are cut, not rounded. For 0.75,
// 1, 0.5 the product is 4.5: sector 4, fraction 0.5. Red is 0.5 * 0.5 * 255 = 63.75, giving 63,
// and blue is 0.5 * 255 = 127.5, giving 127. For 0.9, 0.5, 1 blue would be exactly 0.8 * 255 =
// 204, but in single precision the fraction comes out slightly above 0.4, which puts blue just
// under 204 and cuts it to 203. Computing in double precision could change that row.
INSTANTIATE_TEST_SUITE_P(Rows, HsvToRgb,
                         testing::Values(HsvCase{"1, 1, 1", 255, 0, 0},           // a full turn wraps to 0
                                         HsvCase{"0.5, 0, 0.5", 127, 127, 127},   // no saturation: grey
                                         HsvCase{"0, 1, 1", 255, 0, 0},           // sector 0
                                         HsvCase{"0.25, 1, 1", 127, 255, 0},      // sector 1
                                         HsvCase{"0.5, 1, 1", 0, 255, 255},       // sector 3
                                         HsvCase{"0.75, 1, 0.5", 63, 0, 127},     // sector 4
                                         HsvCase{"0.9, 0.5, 1", 255, 127, 203},   // sector 5 (single precision)
                                         HsvCase{"0, 0, 2", 254, 254, 254},       // low 8 bits of 510
                                         HsvCase{"'0.5', '1', '1'", 0, 255, 255}, // number conversion
                                         HsvCase{"0, 1, NaN", 0, 0, 0}, HsvCase{"Infinity, 1, 1", 255, 0, 0}),
                         [](const testing::TestParamInfo<HsvCase>& info) {
                             // Test names may hold letters, digits and underscores, and the
                             // arguments contain blanks, commas and quotes, so the name is made by
                             // a helper from the row's index and text.
                             return testsupport::caseName(info.index, info.param.arguments);
                         });

TEST_F(ScriptHostTest, HsvToRgbWithTwoArgumentsReportsItsError)
{
    // Starts at the opposite of what is expected, so that the check below shows that run() wrote
    // it.
    bool ok = true;
    EXPECT_EQ(run("HSVtoRGB(1, 1); log('not reached')", &ok), "E: Error: expecting 3 arguments - H, S, V\n");
    EXPECT_FALSE(ok);
}

// An Error object is told by its type and message, while a thrown string gets the words "uncaught
// exception". The failures run one after another in the same host, and the last script must then
// log nothing and succeed, which shows that no exception was left pending.
TEST_F(ScriptHostTest, EvaluateReportsScriptErrorsWithoutAFileName)
{
    bool ok = true;
    EXPECT_EQ(run("missingFunction();", &ok), "E: ReferenceError: missingFunction is not defined\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(run("throw 'boom';", &ok), "E: uncaught exception: boom\n");
    // Endless recursion is ended by the engine's own stack limit, as an ordinary script error, not
    // by the host's limits of time or heap.
    EXPECT_EQ(run("function deep() { deep(); } deep();", &ok), "E: InternalError: too much recursion\n");
    EXPECT_EQ(run("var fine = 1;", &ok), "");
    EXPECT_TRUE(ok);
}

// The promise rows show that run() also carries out the jobs a script leaves behind: "awaited" is
// logged after the script's last statement, yet it is part of the text returned. A rejection that
// gets a handler is not reported.
TEST_F(ScriptHostTest, RunawayAndAsynchronousScriptsEndWithOneErrorLine)
{
    struct Case {
        const char* what;
        const char* script;
        const char* expectedLog;
    };
    // Memory runs out long before this limit; the heap's limit is the one
    // the texts below were seen with (at a smaller one, the engine may run
    // out while it makes the exception and report it without it).
    host()->setTimeLimit(std::chrono::seconds(60));
    host()->setHeapLimit(std::uint64_t{1024} * 1024 * 1024);
    const Case cases[] = {
        {"growing arrays", "var kept = []; while (true) { kept.push(new Array(100000).fill(1.5)); }",
         "E: out of memory\n"},
        {"growing strings", "var texts = []; while (true) { texts.push('x'.repeat(1000000) + Math.random()); }",
         "E: uncaught exception: out of memory\n"},
        {"rejected promise", "Promise.reject(new Error('refused'));", "E: Uncaught (in promise) Error: refused\n"},
        {"async function",
         "async function later() { await null; log('awaited'); throw new TypeError('late'); }"
         "later();",
         "JS Log: awaited \nE: Uncaught (in promise) TypeError: late\n"},
        {"handled rejection", "Promise.reject(1).catch(function(v) { log('caught', v); });", "JS Log: caught 1 \n"},
    };
    // The pattern can split forty letters a in some 2^39 ways before it finds that no b follows,
    // so the time limit has to reach into the regular expression matcher and not just into running
    // script code.
    const Case slowCases[] = {
        {"endless loop", "while (true) {}", "E: script timed out after 0.3 s\n"},
        {"catastrophic regular expression", "/(a+)+b/.test('a'.repeat(40) + 'c');",
         "E: script timed out after 0.3 s\n"},
    };
    // The slow rows go last because the time limit is lowered once and stays low. The memory rows
    // need the long limit, or they might end as timeouts.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(slowCases), std::end(slowCases));
    for (const Case& c : all) {
        // This compares pointers, not text. Copying a Case copies the pointer, so the condition
        // holds at the first slow row alone, and the 300 ms set there serve the following row too.
        if (c.script == slowCases[0].script) {
            host()->setTimeLimit(std::chrono::milliseconds(300));
        }
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.script), c.expectedLog);
        // The next call runs as usual.
        bool ok = false;
        EXPECT_EQ(run("log('next');", &ok), "JS Log: next \n");
        EXPECT_TRUE(ok);
        // Both names are globals that outlive the run. Without this the next row would start with
        // a heap that is already full and could fail for the wrong reason.
        run("kept = undefined; texts = undefined;");
    }
}

// A script that keeps what it makes fills the heap on every call after the
// first: the out-of-memory line comes at most once a second, with the count
// of the calls that ran out since the line before.
TEST_F(ScriptHostTest, AScriptThatKeepsTheHeapFullIsToldOutOfMemoryAtMostOnceASecond)
{
    // The long time limit makes memory the one thing that ends the calls.
    host()->setTimeLimit(std::chrono::seconds(60));
    host()->setHeapLimit(std::uint64_t{1024} * 1024 * 1024);
    // What fill() pushes stays reachable through the global texts after the call has failed, so
    // the next call starts with a nearly full heap and soon runs out again.
    run("var texts = [];\n"
        "function fill() { while (true) { texts.push('x'.repeat(1000000) + Math.random()); } }");
    constexpr std::size_t kCalls = 20;
    std::string logged;
    for (std::size_t i = 0; i < kCalls; ++i) {
        logged += run("fill();");
    }
    // A second after the last line, the next one is told with what it left.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    logged += run("fill();");
    run("texts = undefined;");
    std::istringstream lines(logged);
    std::size_t told = 0;
    std::size_t counted = 0;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_NE(line.find("out of memory"), std::string::npos) << logged;
        ++told;
        // A line without a bracket stands for one failed call; otherwise the number after " (" is
        // the count, and the 2 skips the blank and the bracket. If the twenty calls all end within
        // a second of the first line, that line counts 1 and the line after the pause counts the
        // other nineteen and its own: 1 + 20 = 21.
        const std::size_t count = line.find(" (");
        counted += count == std::string::npos ? 1 : std::strtoul(line.c_str() + count + 2, nullptr, 10);
    }
    EXPECT_GE(told, 1U);
    // The bound assumes that a call on a full heap takes well under a second; slower calls would
    // each be due a line of their own.
    EXPECT_LE(told, kCalls / 2) << logged;
    // No failed call may be lost or told twice, however the lines fall: twenty calls in the loop
    // and one after the pause.
    EXPECT_EQ(counted, kCalls + 1) << logged;
}

namespace {

// The memory the native `takeNativeMemory` took: 16 MiB a call, every page
// written, as native code may take for a call (the values of the models a
// script recolours, say).
std::vector<std::unique_ptr<char[]>> gNativeMemory;

// The memory comes from plain new, without telling the engine, so the engine's count leaves it
// out. Writing it makes it real to the system, so a limit measured on the whole process would see
// it. It stays taken after the call returns, until the test empties the vector.
bool takeNativeMemory(JSContext*, unsigned argc, JS::Value* vp)
{
    constexpr std::size_t kBytes = 16 * 1024 * 1024;
    gNativeMemory.emplace_back(new char[kBytes]);
    std::memset(gNativeMemory.back().get(), 1, kBytes);
    JS::CallArgsFromVp(argc, vp).rval().setUndefined();
    return true;
}

} // namespace

// What the scripts hold is the engine's own count: what native code takes
// during a call is not theirs, while what they keep is, at a limit below
// what the native side takes.
TEST_F(ScriptHostTest, OnlyWhatTheScriptsHoldCountsTowardsTheirLimit)
{
    {
        // Defining a function needs the global's realm to be entered; the block leaves it again
        // before the scripts run.
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "takeNativeMemory", takeNativeMemory, 0, 0));
    }
    host()->setTimeLimit(std::chrono::seconds(60));
    // The native side takes 8 * 16 = 128 MiB, four times this limit, so the first row passes just
    // if that memory is not counted.
    host()->setHeapLimit(std::uint64_t{32} * 1024 * 1024);
    struct Case {
        const char* what;
        const char* script;
        const char* expectedLog;
    };
    // An array in the second row is 65536 * 8 bytes = 512 KiB, so about 64 of them reach the 32
    // MiB. Its loop has no end of its own: the limit has to stop it, which proves that the limit
    // is active in this test.
    const Case cases[] = {
        // 128 MiB, then time for the watchdog to look.
        {"native memory",
         "for (var i = 0; i < 8; i++) { takeNativeMemory(); }\n"
         "var until = Date.now() + 300; while (Date.now() < until) {}\n"
         "log('went on');",
         "JS Log: went on \n"},
        {"arrays the script keeps", "var kept = []; for (;;) { kept.push(new Float64Array(1 << 16)); }",
         "E: out of memory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.script), c.expectedLog);
        // Freed after the run, not during it, because the memory has to be held while the script
        // of the first row waits its 300 ms.
        gNativeMemory.clear();
        run("kept = undefined;");
    }
}

namespace {

// A script that keeps 8 MiB more at every call: where it keeps it, and
// which of its functions keeps it, called by whom.
struct KeeperCase {
    const char* name;
    // Defines keep(), which keeps 8 MiB more.
    const char* keep;
    // The keeper's functions, which call keep(): its "update", or its
    // "signal" (signalTo('keeper') calls it from another script's update).
    const char* calls;
    // What the bystander's update does besides making garbage.
    const char* bystanderCalls;
    // What the scripts hold goes below the limit once the keeper is
    // stopped (not where it kept in the global object).
    bool letGo;
};

void PrintTo(const KeeperCase& c, std::ostream* os)
{
    *os << c.name;
}

// The components whose "signal" `signalTo(name)` calls, by name.
std::map<std::string, VxComponentScript*> gSignalled;

// The call enters a second script from inside the first one's call, which lets the rows check whom
// the host blames when calls are nested. An unknown name, a missing argument or one that is not a
// string calls nothing, and the calling script gets undefined in each case.
bool signalTo(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    for (const auto& [name, component] : gSignalled) {
        bool named = false;
        // With no argument given, get(0) yields undefined, so the string check has to come before
        // args[0] is used.
        if (args.get(0).isString() && JS_StringEqualsAscii(cx, args[0].toString(), name.c_str(), &named) && named) {
            // Rooted because the nested call can start a collection, which may move the object.
            JS::RootedObject twin(cx, component->jsObject());
            VxScriptController::fromContext(cx)->callFunction(twin, "signal", JS::HandleValueArray::empty(), false);
        }
    }
    return true;
}

} // namespace

class KeepersPastTheLimit : public ScriptHostTest, public testing::WithParamInterface<KeeperCase> {};

// What the scripts hold stays near their limit: the call that takes them
// past it is its script's last; the line names that script once, whichever
// script was running when the host looked; what it kept goes where nothing
// else holds it; the other scripts go on, unblamed.
TEST_P(KeepersPastTheLimit, StopTheScriptThatCrossedItAndLetGoOfWhatItKept)
{
    const KeeperCase& c = GetParam();
    constexpr std::uint64_t kMiB = 1024 * 1024;
    // At 8 MiB a call, eight calls make 64 MiB and the ninth goes past it. Forty frames therefore
    // leave some thirty in which a keeper wrongly called again, or a bystander wrongly stopped,
    // would show.
    constexpr std::uint64_t kLimit = 64 * kMiB;
    constexpr int kFrames = 40;
    host()->setTimeLimit(std::chrono::seconds(60));
    host()->setHeapLimit(kLimit);
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        ASSERT_TRUE(JS_DefineFunction(cx(), global, "signalTo", signalTo, 1, 0));
    }
    // The onRemove function is there to stay silent: the test counts its line and expects none,
    // since a stopped script gets no call even when its component goes.
    std::unique_ptr<VxComponentScript> keeper =
        makeComponent("Keeper", "Keeper Script",
                      std::string(c.keep) + c.calls + "\nfunction onRemove() { log('[keeper] removed'); }\n");
    // A little garbage at every update.
    std::unique_ptr<VxComponentScript> bystander =
        makeComponent("Bystander", "Bystander Script",
                      std::string("function update(dt) {\n"
                                  "    var made = []; for (var j = 0; j < 100; j++) { made.push({j: j}); }\n") +
                          c.bystanderCalls +
                          "    log('[bystander]');\n}\n"
                          "function signal() { var made = [{}, {}]; log('[bystander signalled]'); }\n");
    // A little kept at every update.
    std::unique_ptr<VxComponentScript> probe =
        makeComponent("Slab", "Probe", "var seen = []; function update(dt) { seen.push(dt); log('[probe]'); }\n");
    ASSERT_TRUE(keeper && bystander && probe);
    // The map holds bare pointers to components owned by this function. It has to be emptied
    // before they are used through it again, and no update may run between the keeper's reset and
    // that point.
    gSignalled = {{"keeper", keeper.get()}, {"bystander", bystander.get()}};
    std::uint64_t held = 0;
    const std::string logged = captureLog([&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            // The keeper runs between the two others, so the host may notice the excess while a
            // script that did nothing wrong is running. The line must still name the keeper.
            bystander->update(0.016f);
            keeper->update(0.016f);
            probe->update(0.016f);
        }
        // While the keeper's component lives.
        JS_GC(cx());
        // Read after a full collection, so that it counts what is still reachable, and before the
        // keeper's component is destroyed, so that a low value is due to the stop and not to the
        // destruction.
        held = host()->scriptBytes();
        // Done inside the capture, or a line from onRemove would escape the count.
        keeper.reset();
    });
    gSignalled.clear();
    EXPECT_EQ(countLines(logged, "out of memory"), 1) << logged;
    EXPECT_NE(logged.find("JS Error [asset: Keeper, component: Keeper Script, line: 0] - out of memory\n"
                          "E: no function of this component's script is called again\n"),
              std::string::npos)
        << logged;
    // Its calls end with the one that took the scripts past 64 MiB.
    EXPECT_LE(countLines(logged, "[keeper]"), kLimit / (8 * kMiB) + 1) << logged;
    EXPECT_EQ(countLines(logged, "[keeper] removed"), 0) << logged;
    // The closing bracket and blank keep "[bystander signalled]" out of this count, which must be
    // one line for each of the forty frames.
    EXPECT_EQ(countLines(logged, "JS Log: [bystander] "), static_cast<std::size_t>(kFrames)) << logged;
    EXPECT_EQ(countLines(logged, "JS Log: [probe]"), static_cast<std::size_t>(kFrames)) << logged;
    // Where the kept data can go, less than 32 MiB must remain. What hangs on the global object
    // stays reachable after the stop, so that row allows up to 80 MiB: the limit and two calls'
    // worth more. Without a stop, forty calls would have kept 320 MiB.
    if (c.letGo) {
        EXPECT_LT(held, kLimit / 2) << held / kMiB << " MiB";
    } else {
        EXPECT_LT(held, kLimit + 16 * kMiB) << held / kMiB << " MiB";
    }
}

// Eight 1 MiB arrays more at every call, in the script's own scope; the
// keeper's update that calls keep().
const char* const kKeepArrays =
    "var kept = [];\n"
    "function keep() { for (var j = 0; j < 8; j++) { kept.push(new Float64Array(131072).fill(j)); } }\n";
// The log line comes after keep(), so a call that is cut inside keep() says nothing. That is why
// the test sets an upper bound on these lines and not an exact number.
const char* const kKeepInUpdate = "function update(dt) { keep(); log('[keeper]'); }";

// The rows vary where the data hangs, what kind it is and how calls nest. An array of 131072
// doubles is 1 MiB, so eight make the 8 MiB of a call; a string padded to 1 << 20 one-byte
// characters is 1 MiB as well. In the last two rows the keeper is once the inner and once the
// outer of two nested calls, and must be blamed in both. The row using the global object is the
// one with letGo false, because stopping a script does not clear what others can still reach.
INSTANTIATE_TEST_SUITE_P(
    Rows, KeepersPastTheLimit,
    testing::Values(
        KeeperCase{"TypedArraysInItsScope", kKeepArrays, kKeepInUpdate, "", true},
        // Padded strings are made of pieces; a search makes each one text of
        // its own.
        KeeperCase{"StringsInItsScope",
                   "var kept = [];\n"
                   "function keep() { for (var j = 0; j < 8; j++) { var s = String(Math.random()).padEnd(1 << 20, "
                   "'x'); s.indexOf('y'); kept.push(s); } }\n",
                   kKeepInUpdate, "", true},
        KeeperCase{"TypedArraysOnItsComponentObject",
                   "function keep() { component.kept = component.kept || [];\n"
                   "    for (var j = 0; j < 8; j++) { component.kept.push(new Float64Array(131072).fill(j)); } }\n",
                   kKeepInUpdate, "", true},
        KeeperCase{"TypedArraysInTheGlobalObject",
                   "function keep() { globalThis.kept = globalThis.kept || [];\n"
                   "    for (var j = 0; j < 8; j++) { globalThis.kept.push(new Float64Array(131072).fill(j)); } }\n",
                   kKeepInUpdate, "", false},
        // Much garbage makes the nursery large: what the keeper's young
        // arrays hold is counted only once a collection of the nursery
        // (in the bystander's update) tenures them.
        KeeperCase{"TypedArraysBesideMuchGarbage", kKeepArrays, kKeepInUpdate,
                   "    for (var k = 0; k < 300000; k++) { made = {k: k, of: [k]}; }\n", true},
        // The engine's own heap of objects fills first: the call that meets
        // its out of memory is blamed the same way.
        KeeperCase{"ObjectsInItsScope",
                   "var kept = [];\n"
                   "function keep() { for (var j = 0; j < 20000; j++) { kept.push({j: j, k: [j]}); } }\n",
                   kKeepInUpdate, "", true},
        // The keeper's call runs inside the bystander's.
        KeeperCase{"TypedArraysInItsSignalFromAnotherScriptsUpdate", kKeepArrays,
                   "function signal() { keep(); log('[keeper]'); }", "    signalTo('keeper');\n", true},
        // The bystander's call runs inside the keeper's, after it kept.
        KeeperCase{"TypedArraysInItsUpdateBeforeItSignalsAnotherScript", kKeepArrays,
                   "function update(dt) { keep(); signalTo('bystander'); log('[keeper]'); }", "", true}),
    [](const testing::TestParamInfo<KeeperCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptHostTest, AStopRequestEndsARunningScriptAtOnce)
{
    const auto start = std::chrono::steady_clock::now();
    {
        // It has to exist before the signal is raised, since the default action of SIGTERM ends
        // the process.
        IdleApplication application;
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            raise(SIGTERM);
        });
        // The log stays empty: a script ended by a stop request is reported neither as a timeout
        // nor as an error.
        EXPECT_EQ(run("while (true) {}"), "");
        // The thread must be joined before its object goes, as destroying a joinable std::thread
        // terminates the program.
        stopper.join();
        // Every later call stops too, however short.
        bool ok = true;
        run("log('never');", &ok);
        EXPECT_FALSE(ok);
    }
    // The measured time includes the 100 ms before the signal, which leaves about 900 ms for the
    // loop to end and the later call to be refused.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // A new application starts without the request.
    IdleApplication next;
    EXPECT_EQ(run("log('again');"), "JS Log: again \n");
}

TEST_F(ScriptHostTest, AfterAStopRequestNoFunctionIsCalledButTheExitCalls)
{
    // Defined before the request, because a script evaluated after it would be stopped.
    ASSERT_EQ(run("var target = { tell: function() { log('told'); } };"), "");
    JSContext* context = cx();
    JSAutoRealm realm(context, host()->global());
    JS::RootedObject target(context, globalObject("target"));
    IdleApplication application;
    // Raised on this thread, so the signal's handler has finished when raise() returns and the
    // next call already meets the request; no waiting is needed.
    raise(SIGTERM);
    // Neither the function nor the engine is entered: the frame's remaining
    // calls cost nothing.
    bool called = true;
    EXPECT_EQ(captureLog([&] { called = host()->callFunction(target, "tell", JS::HandleValueArray::empty(), false); }),
              "");
    EXPECT_FALSE(called);
    // The settings saved at the end are still asked for.
    VxScriptController::ExitCalls exitCalls(*host(), std::chrono::milliseconds(500));
    // The same call with the same arguments now goes through, although the request still stands,
    // because exitCalls is alive.
    EXPECT_EQ(captureLog([&] { called = host()->callFunction(target, "tell", JS::HandleValueArray::empty(), false); }),
              "JS Log: told \n");
    EXPECT_TRUE(called);
    // The request outlives its application: a new one clears it for the
    // tests that follow in this process.
    IdleApplication next;
}

// The object is given as the name of a global; a name that does not exist gives a null object. The
// silent flag holds back the warning about a missing function and nothing else: the rows
// NotAFunction and Throws set it and still expect their error lines.
struct CallCase {
    const char* name;
    const char* object;
    const char* function;
    bool silent;
    bool expectedOk;
    const char* expectedLogPrefix;
    const char* expectedResult; // the result as text; "kept" when left as it was
};

void PrintTo(const CallCase& c, std::ostream* os)
{
    *os << c.name;
}

class CallFunction : public ScriptHostTest, public testing::WithParamInterface<CallCase> {};

TEST_P(CallFunction, CallsNamedFunctions)
{
    const CallCase& c = GetParam();
    // The function update logs whether this is target, which tells a call on the object itself
    // from a call on one that merely inherits the function. It also returns text made from its
    // argument, so one row checks the argument's way in and the result's way out.
    ASSERT_EQ(run("var target = {"
                  "  update: function(dt) { log('update', dt, this === target); return 'done ' + dt; },"
                  "  notAFunction: 5,"
                  "  fails: function() { throw new Error('bad'); }"
                  "};"
                  "var empty = {};"
                  "var inherits = Object.create(target);"),
              "");
    JSContext* context = cx();
    JSAutoRealm realm(context, host()->global());
    JS::RootedObject object(context, globalObject(c.object));
    JS::RootedValueArray<1> args(context);
    args[0].setDouble(0.5);
    // Filled with a known string beforehand, to tell a result that the call left alone ("kept")
    // from one that it set to undefined.
    JS::RootedValue result(context, JS::StringValue(JS_NewStringCopyZ(context, "kept")));
    bool ok = false;
    std::string out =
        captureLog([&] { ok = host()->callFunctionWithResult(object, c.function, args, &result, c.silent); });
    EXPECT_EQ(ok, c.expectedOk);
    EXPECT_EQ(out.substr(0, std::strlen(c.expectedLogPrefix)), c.expectedLogPrefix) << out;
    // An empty prefix matches any log, so the check above proves nothing for such a row, and the
    // log has to be compared as a whole.
    if (std::strlen(c.expectedLogPrefix) == 0) {
        EXPECT_EQ(out, "");
    }
    // Converting to a string lets one comparison cover the three outcomes: a returned string,
    // undefined and the untouched value.
    JS::RootedString text(context, JS::ToString(context, result));
    JS::UniqueChars bytes = JS_EncodeStringToUTF8(context, text);
    EXPECT_STREQ(bytes.get(), c.expectedResult);
}

// The result tells how far a call got. A missing function or a null object leaves it as it was,
// while a call that was tried and failed sets it to undefined. FromThePrototype logs false for
// this === target because the function is found on target but called on inherits. NullObject
// expects no warning even though it is not silent.
INSTANTIATE_TEST_SUITE_P(
    Rows, CallFunction,
    testing::Values(CallCase{"Present", "target", "update", false, true, "JS Log: update 0.5 true \n", "done 0.5"},
                    CallCase{"FromThePrototype", "inherits", "update", true, true, "JS Log: update 0.5 false \n",
                             "done 0.5"},
                    CallCase{"MissingAndSilent", "empty", "update", true, false, "", "kept"},
                    CallCase{"MissingAndWarned", "empty", "update", false, false,
                             "W: [JSAPI]: method \"update\" not found\n", "kept"},
                    CallCase{"NotAFunction", "target", "notAFunction", true, false, "E: TypeError: ", "undefined"},
                    CallCase{"Throws", "target", "fails", true, false, "E: Error: bad\n", "undefined"},
                    CallCase{"NullObject", "noSuchGlobal", "update", false, false, "", "kept"}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// The function returns 1, but this form hands back just whether the call succeeded. The silent
// flag is set, and the script's own log line still appears.
TEST_F(ScriptHostTest, CallFunctionDropsTheResult)
{
    ASSERT_EQ(run("var target = { start: function() { log('started'); return 1; } };"), "");
    JS::RootedObject object(cx(), globalObject("target"));
    bool ok = false;
    EXPECT_EQ(captureLog([&] { ok = host()->callFunction(object, "start", JS::HandleValueArray::empty(), true); }),
              "JS Log: started \n");
    EXPECT_TRUE(ok);
}

// What a component script's top-level code defines is there for the layers
// above before the component is handed back and before any of its
// functions; a script that does not compile runs nothing and calls no hook.
TEST_F(ScriptHostTest, TheComponentScriptRunHookFollowsEachRunOfAScript)
{
    // The setter returns the hook that was there before. It is kept because the hook is not tied
    // to one host: it is put back at the end so that later tests do not run this one.
    VxScriptController::ComponentScriptRunHook before =
        VxScriptController::setComponentScriptRunHook([](VxScriptController& host) {
            // The two typeof results place the hook in time: "function" means that the top-level
            // code has run, and "undefined" that init() has not.
            EXPECT_TRUE(host.evaluate("log('[hook]', typeof globalThis.defined, typeof globalThis.inited);"));
        });
    // A null in seen marks the script for which the hook must not be called. In the second row the
    // throw comes after the definition, so the hook must still run and find the function.
    const struct {
        const char* what;
        const char* script;
        const char* seen;
    } rows[] = {
        {"a script that runs through",
         "globalThis.defined = function () {};\nfunction init() { globalThis.inited = true; }\n",
         "JS Log: [hook] function undefined "},
        {"a script whose top-level code throws after defining",
         "globalThis.defined = function () {};\nthrow new Error('no');\n", "JS Log: [hook] function undefined "},
        {"a script that does not compile", "globalThis.defined = function ( {};\n", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string logged = captureLog([&] {
            std::unique_ptr<VxComponentScript> component = makeComponent("Hooked", "Hooked Script", row.script);
            // The component may come back empty, so init() is called just when there is one.
            if (component) {
                component->init();
            }
        });
        // Counted after init() has run as well, so one line also shows that calling a function of
        // the script does not call the hook again.
        EXPECT_EQ(countLines(logged, "[hook]"), row.seen != nullptr ? 1u : 0u) << logged;
        if (row.seen != nullptr) {
            EXPECT_EQ(countLines(logged, row.seen), 1u) << logged;
        }
        // Both were made by assignment, not with var, so delete can remove them. Left in place,
        // they would make the next row's hook see the names of this one.
        ASSERT_TRUE(host()->evaluate("delete globalThis.defined; delete globalThis.inited;"));
    }
    VxScriptController::setComponentScriptRunHook(std::move(before));
}
