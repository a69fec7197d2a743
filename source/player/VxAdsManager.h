#pragma once

// Stands between the game and the advertising services of the mobile
// stores. It configures itself only for the iOS and Android stores; on the
// desktop it stays unconfigured. One instance, made on first use. Main thread
// only.
class VxAdsManager {
public:
    static VxAdsManager* getInstance();

    VxAdsManager(const VxAdsManager&) = delete;
    VxAdsManager& operator=(const VxAdsManager&) = delete;

    // Configures the ad networks of the platform's store; nothing for any
    // store other than "Apple iOS App Store" and "Google Play Store".
    void init();
    bool isInitialised() const { return m_initialised; }

private:
    VxAdsManager() = default;

    bool m_initialised = false;
};
