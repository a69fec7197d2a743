/*
 * Answers platform requests with fixed values or log lines; only exit() acts on the program, by
 * asking the window to close.
 */
#include "player/VxServices.h"

#include "core/VxLog.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"

#include <cstdio>

VxServices* VxServices::getInstance()
{
    static VxServices* instance = new VxServices();
    return instance;
}

std::string VxServices::language() const
{
    return "EN";
}

std::string VxServices::storeName() const
{
    return "default";
}

void VxServices::exit()
{
    log("Exit");
    std::fputs("Doing exit...", stdout);
    // The text has no line end, so it could otherwise stay in the output buffer.
    std::fflush(stdout);
    // Without a view there is no window to close, and the call only logs.
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        view->requestClose();
    }
}

void VxServices::screenEntered(const std::string& screenName)
{
    log("[VxServices] Screen On Enter: %s", screenName.c_str());
}

void VxServices::screenExited(const std::string& screenName)
{
    log("[VxServices] Screen On Exit: %s", screenName.c_str());
}
