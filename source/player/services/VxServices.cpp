/*
 * Answers the program's requests to the host system, mostly with fixed values, log lines or calls
 * to SDL and the game window. Message boxes and web addresses go through a replaceable function
 * first and fall back to the system's when it is empty. These two functions are shared by the
 * whole program rather than kept in the instance. Requests that need the window do nothing to it
 * while the director has no view.
 */
#include "player/services/VxServices.h"

#include "core/VxLog.h"
#include "core/VxModelGeneralSettings.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "player/VxWindowMode.h"
#include "player/services/VxSystemMessageBox.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace {

VxServices::MessageBox s_messageBox;
VxServices::UrlOpener s_urlOpener;

// SDL reports success as 0, which becomes true here to match UrlOpener.
bool openSystemUrl(const std::string& address)
{
    return SDL_OpenURL(address.c_str()) == 0;
}

// An http:// or https:// address without control characters or blanks.
bool isWebAddress(const std::string& address)
{
    std::string scheme = address.substr(0, address.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if ((scheme != "http" && scheme != "https") || address.size() <= scheme.size() + 3) {
        return false;
    }
    // Compared as unsigned bytes, so the bytes of UTF-8 characters, 0x80 and above, are accepted.
    return std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; });
}

} // namespace

VxServices* VxServices::getInstance()
{
    static VxServices* instance = new VxServices();
    return instance;
}

void VxServices::setMessageBox(MessageBox messageBox)
{
    s_messageBox = std::move(messageBox);
}

void VxServices::setUrlOpener(UrlOpener opener)
{
    s_urlOpener = std::move(opener);
}

std::string VxServices::language() const
{
    return "EN";
}

std::string VxServices::platformName() const
{
    return "Windows";
}

std::string VxServices::storeName() const
{
    return "default";
}

void VxServices::exit()
{
    log("Exit");
    std::fputs("Doing exit...", stdout);
    // Flushed at once, as a redirected stdout may be buffered and would hold the text back.
    std::fflush(stdout);
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        // Only asks for the close; this call returns and the caller goes on running.
        view->requestClose();
    }
}

void VxServices::setFullscreen(bool fullscreen)
{
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view == nullptr) {
        return;
    }
    const bool landscape = static_cast<int>(VxModelGeneralSettings::shared()->orientation()) == 1;
    applyWindowMode(view, fullscreen, landscape);
}

void VxServices::screenEntered(const std::string& screenName)
{
    log("[VxServices] Screen On Enter: %s", screenName.c_str());
}

void VxServices::screenExited(const std::string& screenName)
{
    log("[VxServices] Screen On Exit: %s", screenName.c_str());
}

void VxServices::sendHapticFeedback()
{
    log("Perform haptic feedback");
}

void VxServices::askConfirmation(const std::string& message, engine::Ref* target, ConfirmationCallback callback)
{
    m_confirmationTarget = target;
    m_confirmationCallback = callback;
    // Both are needed for an answer to be delivered; with one missing the box shows a plain
    // message.
    const bool question = target != nullptr && callback != nullptr;
    const std::string title = VxModelGeneralSettings::shared()->applicationName();
    // An installed message box has no way to give a reason, so this text is what the log shows
    // when it returns -1.
    std::string error = "no reason given";
    const int answer = s_messageBox ? s_messageBox(title, message, question)
                                    : VxSystemMessageBox::show(title, message, question, error);
    if (answer < 0) {
        log("[VxServices] no message box could be shown: %s", error.c_str());
    }
    // The box has returned by now, so the callback runs on the caller's stack. Both 1 and -1
    // arrive as true, and 0 as false.
    if (question) {
        (target->*callback)(answer != 0);
    }
}

void VxServices::submitScore() {}

void VxServices::shareScore(const std::string&) {}

void VxServices::openUrl(const std::string& address)
{
    if (!isWebAddress(address)) {
        log("[VxServices] not a web address, not opened: %s", address.c_str());
        return;
    }
    const bool opened = s_urlOpener ? s_urlOpener(address) : openSystemUrl(address);
    if (!opened) {
        log("[VxServices] could not open %s: %s", address.c_str(), SDL_GetError());
    }
}

void VxServices::openFacebookPage(const std::string& address, const std::string&)
{
    // Passing through openUrl applies the same address check and logging.
    openUrl(address);
}

void VxServices::customAction(const std::string& name)
{
    log("[VxServices] custom action: %s", name.c_str());
}
