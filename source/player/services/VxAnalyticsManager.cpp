/*
 * Hands out one manager that is built on first use and never deleted, and whose init() compares
 * the store's name with two exact strings.
 */
#include "player/services/VxAnalyticsManager.h"

#include "player/services/VxServices.h"

#include <string>

VxAnalyticsManager* VxAnalyticsManager::getInstance()
{
    static VxAnalyticsManager* instance = new VxAnalyticsManager();
    return instance;
}

void VxAnalyticsManager::init()
{
    const std::string store = VxServices::getInstance()->storeName();
    if (store != "Apple iOS App Store" && store != "Google Play Store") {
        return;
    }
    // The mobile stores' analytics come with the mobile platforms.
}
