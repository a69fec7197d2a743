#pragma once

namespace testsupport {

// A fresh script host running the start-up scripts of the source tree, its
// start-up output kept from the test's standard error.
void startScriptHostQuietly();
// Ends the script host and forgets the start-up script folder.
void stopScriptHost();

} // namespace testsupport
