#pragma once

// Stands between the game and the analytics services of the mobile stores.
// It configures itself only for the iOS and Android stores; on the desktop it
// stays unconfigured. One instance, made on first use. Main thread only.
class VxAnalyticsManager {
public:
    static VxAnalyticsManager* getInstance();

    VxAnalyticsManager(const VxAnalyticsManager&) = delete;
    VxAnalyticsManager& operator=(const VxAnalyticsManager&) = delete;

    // Configures the analytics of the platform's store; nothing for any store
    // other than "Apple iOS App Store" and "Google Play Store".
    void init();

private:
    VxAnalyticsManager() = default;
};
