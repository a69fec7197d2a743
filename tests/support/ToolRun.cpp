/*
 * Runs a program through the shell, reads its standard output from a pipe until the end, and takes
 * its standard error from a file afterwards.
 */
#include "support/ToolRun.h"

#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <sys/wait.h>

#include <cstdio>

namespace testsupport {

ToolRun runTool(const std::string& tool, const std::string& arguments, const std::string& scratch)
{
    // The file name is appended directly, so scratch must end in a slash to name a folder.
    const std::string errors = scratch + "stderr.txt";
    const std::string command = "'" + testsupport::binaryDir() + "/" + tool + "' " + arguments + " 2>'" + errors + "'";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A shell that cannot find the tool still exits normally, which gives 127 here.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = readFile(errors);
    return run;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

} // namespace testsupport
