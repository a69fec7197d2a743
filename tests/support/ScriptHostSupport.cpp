/*
 * Starts and ends the one script host through free functions; a start first destroys any running
 * host, and its captured start-up output is read only to end the capture.
 */
#include "support/ScriptHostSupport.h"

#include "script/VxScriptController.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace testsupport {

void startScriptHostQuietly()
{
    VxScriptController::destroyInstance();
    VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
    testing::internal::CaptureStderr();
    VxScriptController::getInstance();
    testing::internal::GetCapturedStderr();
}

void stopScriptHost()
{
    VxScriptController::destroyInstance();
    VxScriptController::setStartupScriptFolder("");
}

} // namespace testsupport
