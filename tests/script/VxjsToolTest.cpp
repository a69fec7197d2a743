#include "ScriptHostFixture.h"
#include "support/TempFolder.h"

#include <sys/wait.h>

#include <cstdio>

namespace {

struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the vxjs tool with the project's start-up scripts; standard error
// (the log) is collected.
ToolRun runTool(const std::string& arguments)
{
    std::string command =
        std::string("'") + VX_BINARY_DIR + "/vxjs' --startup '" + VX_SOURCE_DIR + "/scripts' " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) {
        run.output += buffer;
    }
    int status = pclose(pipe);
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
    EXPECT_EQ(run.output, "[VxScriptController::buildConstructors]\nJS Log: hello 2 \n");

    testsupport::writeFile(folder.path() + "broken.js", "log('before');\nnotDefined();");
    run = runTool("'" + folder.path() + "broken.js" + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "[VxScriptController::buildConstructors]\nJS Log: before \n"
                          "E: ReferenceError: notDefined is not defined\n");
}

TEST(Vxjs, RunsAComponentScript)
{
    testsupport::TempFolder folder;
    testsupport::writeFile(folder.path() + "mover.js", "var n = 0;\n"
                                                       "function init() { log('init'); }\n"
                                                       "function update(dt) { n++; log('update', n, dt > 0); }\n"
                                                       "function onRemove() { missing(); }\n");
    ToolRun run = runTool("--component --updates 2 '" + folder.path() + "mover.js" + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "[VxScriptController::buildConstructors]\nJS Log: init \nJS Log: update 1 true \n"
                          "JS Log: update 2 true \n"
                          "JS Error [scene: vxjs, component: mover.js, line: 4] - ReferenceError: missing is not "
                          "defined\n");

    testsupport::writeFile(folder.path() + "bad.js", "function update( {");
    run = runTool("--component '" + folder.path() + "bad.js" + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("[JSAPI] ComponentScript compiling error"), std::string::npos) << run.output;
}

TEST(Vxjs, RejectsBadArguments)
{
    EXPECT_EQ(runTool("").status, 2);
    EXPECT_EQ(runTool("--updates x a.js").status, 2);
    EXPECT_EQ(runTool("/no/such/file.js").status, 1);
}

TEST(Vxjs, StopsACallThatRunsTooLongAndGoesOn)
{
    testsupport::TempFolder folder;
    testsupport::writeFile(folder.path() + "stuck.js", "function update(dt) { while (true) {} }\n"
                                                       "function onRemove() { log('removed'); }\n");
    ToolRun run = runTool("--time-limit 0.2 --component --updates 2 '" + folder.path() + "stuck.js" + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "[VxScriptController::buildConstructors]\nE: script timed out after 0.2 s\n"
                          "E: script timed out after 0.2 s\nJS Log: removed \n");
    EXPECT_EQ(runTool("--time-limit 0 a.js").status, 2);
}
