#pragma once

#include <string>

namespace testsupport {

// Writes the game of a vxpack description as a package under `folder`
// (which ends in '/') and loads it into the model store as the player does:
// the models of the loading screen first, then both passes to the end. The
// engine's search paths then lead to the package; the caller puts them back
// and clears the store. False, with a test failure, when vxpack fails.
bool packAndLoadGame(const std::string& folder, const std::string& description);

} // namespace testsupport
