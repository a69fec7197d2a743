#pragma once

#include <string>

namespace testsupport {

// One run of a program of the build folder.
struct ToolRun {
    int status = -1;
    std::string output; // standard output
    std::string log;    // standard error
};

// Runs the build folder's tool with the arguments (already quoted for the
// shell), keeping its standard error in a file of the scratch folder; the
// status is -1 when the tool did not exit normally.
ToolRun runTool(const std::string& tool, const std::string& arguments, const std::string& scratch);

// The path in single quotes, for a shell command.
std::string quoted(const std::string& path);

} // namespace testsupport
