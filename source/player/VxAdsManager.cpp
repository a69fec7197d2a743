#include "player/VxAdsManager.h"

#include "player/VxServices.h"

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
