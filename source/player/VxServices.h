#pragma once

#include <string>

// The platform services: what the rest of the program asks of the host
// system (language, quitting, full screen, screen notices). On the desktop
// most requests answer at once or only log. One instance, made on first use
// and kept until the program ends. Main thread only.
class VxServices {
public:
    static VxServices* getInstance();

    VxServices(const VxServices&) = delete;
    VxServices& operator=(const VxServices&) = delete;

    // The game's language: "EN".
    std::string language() const;
    // The app store the program was built for: "default" (none).
    std::string storeName() const;
    // Closes the game window, which ends the application loop in order.
    void exit();
    // Notices of the interface screens, only logged here.
    void screenEntered(const std::string& screenName);
    void screenExited(const std::string& screenName);

private:
    VxServices() = default;
};
