#pragma once

#include <functional>
#include <string>

namespace engine {
class Ref;
}

// The platform services: what the rest of the program asks of the host
// system (language, quitting, full screen, confirmations, web pages, score
// services, screen notices). On the desktop most requests answer at once or
// only log. One instance, made on first use and kept until the program ends.
// Main thread only.
class VxServices {
public:
    // A member function of the confirmation's target, given the answer.
    using ConfirmationCallback = void (engine::Ref::*)(bool);
    // Shows a message box titled `title`: a yes/no question when `question`,
    // else the message with one OK button. Returns 1 for yes (or OK), 0 for
    // no, -1 when no box could be shown.
    using MessageBox = std::function<int(const std::string& title, const std::string& message, bool question)>;
    // Opens a web address in the person's browser; false when it could not.
    using UrlOpener = std::function<bool(const std::string& address)>;

    static VxServices* getInstance();

    VxServices(const VxServices&) = delete;
    VxServices& operator=(const VxServices&) = delete;

    // The game's language: "EN".
    std::string language() const;
    // The platform's name as the game scripts know it: "Windows".
    std::string platformName() const;
    // The app store the program was built for: "default" (none).
    std::string storeName() const;
    // Closes the game window, which ends the application loop in order.
    void exit();
    // Switches the game window to full screen or back to a window at once.
    void setFullscreen(bool fullscreen);
    // There are no game services (leaderboards) on the desktop: false.
    bool isGameServicesAvailable() const { return m_gameServicesAvailable; }
    // Notices of the interface screens, only logged here.
    void screenEntered(const std::string& screenName);
    void screenExited(const std::string& screenName);
    // Only logged.
    void sendHapticFeedback();
    // With a target and a callback: asks the message as a yes/no question
    // and calls the callback with the answer once the box has closed (yes
    // at once when no box can be shown). Without them: shows the message
    // with an OK button and calls nothing.
    void askConfirmation(const std::string& message, engine::Ref* target, ConfirmationCallback callback);
    // Leaderboards and sharing of other platforms: nothing here.
    void submitScore();
    void shareScore(const std::string& message);
    // Asking the player to review the game: nothing on the desktop.
    void requestReview() {}
    // Opens an http:// or https:// address in the browser (a press of a link
    // button); any other address is logged and dropped.
    void openUrl(const std::string& address);
    // The social-page button: the page's web address is opened as openUrl
    // does; the page id serves the mobile apps only.
    void openFacebookPage(const std::string& address, const std::string& pageId);
    // A game's own button actions ("kCustom"), by the button's name: the
    // desktop takes every one and only logs it.
    bool acceptsCustomAction(const std::string&) const { return true; }
    void customAction(const std::string& name);

    // Stand-ins for the tests; an empty one restores the system's.
    static void setMessageBox(MessageBox messageBox);
    static void setUrlOpener(UrlOpener opener);

private:
    VxServices() = default;

    bool m_gameServicesAvailable = false;
    engine::Ref* m_confirmationTarget = nullptr;
    ConfirmationCallback m_confirmationCallback = nullptr;
};
