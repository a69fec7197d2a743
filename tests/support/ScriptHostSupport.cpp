#include "support/ScriptHostSupport.h"

#include "script/VxScriptController.h"

#include <gtest/gtest.h>

namespace testsupport {

void startScriptHostQuietly()
{
    VxScriptController::destroyInstance();
    VxScriptController::setStartupScriptFolder(VX_SOURCE_DIR "/scripts");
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
