#include "player/services/VxAdsManager.h"

#include "player/services/VxAdsBridge.h"
#include "player/services/VxServices.h"

#include <string>

VxAdsManager* VxAdsManager::getInstance()
{
    static VxAdsManager* instance = new VxAdsManager();
    return instance;
}

void VxAdsManager::init()
{
    const std::string store = VxServices::getInstance()->storeName();
    if (store != "Apple iOS App Store" && store != "Google Play Store") {
        return;
    }
    // The mobile stores' ad networks come with the mobile platforms.
}

void VxAdsManager::hideBanner()
{
    // Only a shown banner is hidden, and the desktop never shows one.
}

void VxAdsManager::showInterstitial(InterstitialHandler)
{
    // Only a ready interstitial is shown and only a configured one loaded;
    // the desktop has neither, and the handler is dropped.
}

void VxAdsManager::showRewardedVideo(RewardedVideoHandler handler)
{
    // No video is configured on the desktop: the caller goes on as if
    // nothing was watched.
    if (handler) {
        handler(false, false);
    }
}

void VxAdsManager::revokeConsent()
{
    VxAdsBridge::getInstance()->revokeConsent();
}
