#pragma once

#include <string>

namespace testsupport {

// The project's source folder, and the build folder the tests were built in.
// They are kept out of every other file's compile command, so that the
// compiler cache serves those files to a build in another clone.
const std::string& sourceDir();
const std::string& binaryDir();

} // namespace testsupport
