#pragma once

#include <functional>

// Stands between the game and the advertising services of the mobile
// stores: banners, interstitials and rewarded videos. It configures itself
// only for the iOS and Android stores; on the desktop it stays unconfigured,
// and every request answers at once that there is no ad. One instance, made
// on first use. Main thread only.
class VxAdsManager {
public:
    // Called when an interstitial has closed.
    using InterstitialHandler = std::function<void()>;
    // Called with (watched, rewarded) when a rewarded video has ended.
    using RewardedVideoHandler = std::function<void(bool watched, bool rewarded)>;

    static VxAdsManager* getInstance();

    VxAdsManager(const VxAdsManager&) = delete;
    VxAdsManager& operator=(const VxAdsManager&) = delete;

    // Configures the ad networks of the platform's store; nothing for any
    // store other than "Apple iOS App Store" and "Google Play Store".
    void init();
    bool isInitialised() const { return m_initialised; }

    // Hides a shown banner.
    void hideBanner();
    bool isBannerShown() const { return false; }
    bool isRewardedVideoReady() const { return false; }
    // Shows a ready interstitial (or starts loading a configured one); with
    // none configured the handler is dropped uncalled.
    void showInterstitial(InterstitialHandler handler);
    // With no video configured the handler is called at once with (false,
    // false): nothing was watched, nothing earned.
    void showRewardedVideo(RewardedVideoHandler handler);
    // Withdraws the player's consent to personalised ads.
    void revokeConsent();

private:
    VxAdsManager() = default;

    bool m_initialised = false;
};
