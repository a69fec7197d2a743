/*
 * Runs the vxjs executable as a separate process and checks its exit status and its log. Scripts
 * are written to a temporary folder, runTool passes them to the tool through a shell, and the
 * merged output comes back in a ToolRun. The expected statuses are 0 for a clean run, 1 for a
 * logged script error or a script file that does not exist, and 2 for bad arguments. The
 * full-output comparisons include the host's start-up line, so a change to what the start-up logs
 * breaks them too.
 */
#include "support/ScriptHostFixture.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A status of -1 means that no exit status was obtained, which none of the expected values 0, 1
// and 2 can match by accident.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the vxjs tool with the project's start-up scripts; standard error
// (the log) is collected.
ToolRun runTool(const std::string& arguments)
{
    // The arguments go into the shell command as they are, so callers put single quotes around
    // their own paths. popen reads standard output only, hence the redirection that joins the log
    // to it in order.
    std::string command = std::string("'") + testsupport::binaryDir() + "/vxjs' --startup '" +
                          testsupport::sourceDir() + "/scripts' " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    // fgets keeps the newline and returns at most 511 characters, so a longer line arrives in
    // pieces that join up again here. Reading to the end before pclose lets the tool write all its
    // output without its pipe closing early.
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) {
        run.output += buffer;
    }
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit status itself; a shell ended by a signal, or a
    // failing pclose, leaves -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(Vxjs, EvaluatesAScriptFile)
{
    testsupport::TempFolder folder;
    testsupport::writeFile(folder.path() + "hello.js", "log('hello', new JSVec2(1, 2).y);");
    ToolRun run = runTool("'" + folder.path() + "hello.js" + "'");
    EXPECT_EQ(run.status, 0);
    // The log puts a space after each value, the last included, hence the one before the newline;
    // 2 is the y of JSVec2(1, 2).
    EXPECT_EQ(run.output, "[VxScriptController::buildConstructors]\nJS Log: hello 2 \n");

    // The first line logs before the second throws, so the output shows that the script ran up to
    // the error.
    testsupport::writeFile(folder.path() + "broken.js", "log('before');\nnotDefined();");
    run = runTool("'" + folder.path() + "broken.js" + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "[VxScriptController::buildConstructors]\nJS Log: before \n"
                          "E: ReferenceError: notDefined is not defined\n");
}

TEST(Vxjs, RunsAComponentScript)
{
    testsupport::TempFolder folder;
    // The counter lives outside the functions, so "update 1" and "update 2" show that both updates
    // ran in the same script instance. The call to missing() stands on the fourth line, which the
    // expected error names.
    testsupport::writeFile(folder.path() + "mover.js", "var n = 0;\n"
                                                       "function init() { log('init'); }\n"
                                                       "function update(dt) { n++; log('update', n, dt > 0); }\n"
                                                       "function onRemove() { missing(); }\n");
    // The error logged by onRemove fails the run.
    ToolRun run = runTool("--component --updates 2 '" + folder.path() + "mover.js" + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "[VxScriptController::buildConstructors]\nJS Log: init \nJS Log: update 1 true \n"
                          "JS Log: update 2 true \n"
                          "JS Error [scene: vxjs, component: mover.js, line: 4] - ReferenceError: missing is not "
                          "defined\n");

    testsupport::writeFile(folder.path() + "bad.js", "function update( {");
    run = runTool("--component '" + folder.path() + "bad.js" + "'");
    EXPECT_EQ(run.status, 1);
    // Only a fragment is looked for, so the details of the syntax error may change without failing
    // the test.
    EXPECT_NE(run.output.find("[JSAPI] ComponentScript compiling error"), std::string::npos) << run.output;
}

TEST(Vxjs, FailsWhenAnyScriptErrorWasLoggedInBothForms)
{
    testsupport::TempFolder folder;
    // Every hook throws, yet each call returns to the tool; a rejected
    // promise nobody handles is logged as well; a hook that runs clean
    // leaves the status at 0.
    const struct {
        const char* file;
        const char* script;
        const char* arguments;
        int status;
    } cases[] = {
        {"hooks.js",
         "function init() { throw 1; }\nfunction start() { throw 2; }\n"
         "function update(dt) { throw 3; }\nfunction onRemove() { throw 4; }\n",
         "--component", 1},
        {"promise.js", "Promise.reject(new Error('lost'));\nlog('after');\n", "", 1},
        {"clean.js", "function update(dt) { log('fine'); }\n", "--component", 0},
    };
    for (const auto& c : cases) {
        testsupport::writeFile(folder.path() + c.file, c.script);
        const ToolRun run = runTool(std::string(c.arguments) + " '" + folder.path() + c.file + "'");
        // The file name and the output go into the message because all rows share this one check.
        EXPECT_EQ(run.status, c.status) << c.file << "\n" << run.output;
    }
}

TEST(Vxjs, RejectsBadArguments)
{
    // The first call names no script and the second gives a count that is not a number. Since a.js
    // does not exist either, 2 instead of 1 shows that the bad count decides the result.
    EXPECT_EQ(runTool("").status, 2);
    EXPECT_EQ(runTool("--updates x a.js").status, 2);
    EXPECT_EQ(runTool("/no/such/file.js").status, 1);
}

TEST(Vxjs, StopsACallThatRunsTooLongAndGoesOnWithoutCallingItAgain)
{
    testsupport::TempFolder folder;
    // The endless loop is entered once: three updates are asked for, but the timeout is logged a
    // single time. Only "update" is barred afterwards, so "onRemove" still runs, unlike after
    // running out of memory.
    testsupport::writeFile(folder.path() + "stuck.js", "function update(dt) { while (true) {} }\n"
                                                       "function onRemove() { log('removed'); }\n");
    ToolRun run = runTool("--time-limit 0.2 --component --updates 3 '" + folder.path() + "stuck.js" + "'");
    EXPECT_EQ(run.status, 1);
    // The line names the component and its function.
    EXPECT_EQ(run.output, "[VxScriptController::buildConstructors]\nE: script timed out after 0.2 s [scene: vxjs, "
                          "component: stuck.js, function: update]\n"
                          "E: \"update\" is not called again for this component\nJS Log: removed \n");
    // A limit of zero is refused as an argument; it does not mean "no limit".
    EXPECT_EQ(runTool("--time-limit 0 a.js").status, 2);
}

TEST(Vxjs, AScriptKeepingWhatItAllocatesStopsAtTheHeapLimitAndIsNotCalledAgain)
{
    testsupport::TempFolder folder;
    // About 50 MB kept per update, touched so that it is resident.
    testsupport::writeFile(folder.path() + "hoard.js", "var kept = [];\n"
                                                       "function update(dt) {\n"
                                                       "    var block = new Float64Array(6553600);\n"
                                                       "    block.fill(1.5);\n"
                                                       "    kept.push(block);\n"
                                                       "    log('kept', kept.length);\n"
                                                       "}\n"
                                                       "function onRemove() { log('removed'); }\n");
    // Each block is 6553600 × 8 bytes = 50 MiB, so five take 250 MiB and a sixth would make 300.
    // All 16 updates would keep 800 MiB if nothing stopped them.
    ToolRun run = runTool("--heap-limit 256 --component --updates 16 '" + folder.path() + "hoard.js" + "'");
    // The out-of-memory line is a script error: vxjs ends with 1.
    EXPECT_EQ(run.status, 1);
    // The limit holds five blocks: the update that makes the sixth (stopped
    // before its line, or seen at its end) is the script's last call,
    // "onRemove" included.
    const std::string stopped = "JS Error [scene: vxjs, component: hoard.js, line: 0] - out of memory\n"
                                "E: no function of this component's script is called again\n";
    // Without this check a shorter output would make the unsigned subtraction below wrap round,
    // and substr would throw. Only the end is compared, since the number of "kept" lines before it
    // may vary.
    ASSERT_GE(run.output.size(), stopped.size()) << run.output;
    EXPECT_EQ(run.output.substr(run.output.size() - stopped.size()), stopped) << run.output;
    const std::size_t kept = run.output.rfind("JS Log: kept ");
    ASSERT_NE(kept, std::string::npos) << run.output;
    // 13 is the length of "JS Log: kept ", so atoi starts at the count and stops at the space
    // after it; rfind has picked the last such line.
    const int blocks = std::atoi(run.output.c_str() + kept + 13);
    EXPECT_GE(blocks, 5) << run.output;
    EXPECT_LE(blocks, 6) << run.output;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // RUSAGE_CHILDREN gives the peak of the largest descendant waited for so far, not a sum, so
    // earlier runs in this process count as well. The bound of 768 MiB lies below the 800 MiB of
    // all sixteen blocks. Sanitizer builds skip it because their own bookkeeping adds to the
    // memory used.
    rusage usage = {};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 768L * 1024); // kilobytes
#endif
}

TEST(Vxjs, DrivesAComponentThatUsesMatricesQuaternionsAndSignals)
{
    testsupport::TempFolder folder;
    // Moving (1, 1, 1) by (1, 2, 3) gives 2 3 4, and 90 degrees about y must survive the way
    // through a quaternion and back; rounding hides the floating-point error. Since the output is
    // compared in full, emitSignal must log nothing.
    testsupport::writeFile(folder.path() + "maths.js", "function start() { log('start'); }\n"
                                                       "function update(dt) {\n"
                                                       "  var m = Mat4.createTranslation(1, 2, 3);\n"
                                                       "  var p = Mat4.transformPoint(m, new JSVec3(1, 1, 1));\n"
                                                       "  var q = Quaternion.fromEuler(0, 90, 0);\n"
                                                       "  component.emitSignal('Out', p);\n"
                                                       "  log(p.x, p.y, p.z, Math.round(q.toEuler().y));\n"
                                                       "}\n"
                                                       "function onRemove() { log('removed'); }\n");
    ToolRun run = runTool("--component --updates 2 '" + folder.path() + "maths.js" + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "[VxScriptController::buildConstructors]\nJS Log: start \nJS Log: 2 3 4 90 \n"
                          "JS Log: 2 3 4 90 \nJS Log: removed \n");
}
