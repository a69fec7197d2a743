#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The full path of a program found on PATH, or "" when there is none.
std::string findProgram(const std::string& name);

// Runs the program (arguments[0], a full path) in the folder, without a
// shell and with its output discarded; its exit status, -1 when it did not
// exit normally.
int runProgram(const std::string& folder, const std::vector<std::string>& arguments);

} // namespace testsupport
