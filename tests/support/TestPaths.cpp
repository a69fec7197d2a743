/*
 * Hands out the two folders that the build passes in as the macros VX_SOURCE_DIR and
 * VX_BINARY_DIR.
 */
#include "support/TestPaths.h"

namespace testsupport {

const std::string& sourceDir()
{
    static const std::string folder = VX_SOURCE_DIR;
    return folder;
}

const std::string& binaryDir()
{
    static const std::string folder = VX_BINARY_DIR;
    return folder;
}

} // namespace testsupport
