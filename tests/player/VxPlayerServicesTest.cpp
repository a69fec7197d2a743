#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "player/VxAdsManager.h"
#include "player/VxPSettingsController.h"
#include "player/VxServices.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using engine::FileUtils;
using engine::UserDefault;

namespace {

// Every test keeps its settings in a folder of its own.
class VxPSettingsControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.path().empty());
        FileUtils::getInstance()->setWritablePath(m_folder.path());
        UserDefault::destroyInstance();
        VxPSettingsController::destroyInstance();
        progressLoaded = false;
    }
    void TearDown() override
    {
        VxPSettingsController::destroyInstance();
        progressLoaded = false;
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath("");
    }

    testsupport::TempFolder m_folder;
};

} // namespace

TEST_F(VxPSettingsControllerTest, SavesNothingBeforeLoadingHasFinished)
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->setFullscreen(true);
    settings->save();
    EXPECT_FALSE(UserDefault::isXMLFileExist());

    progressLoaded = true;
    settings->save();
    EXPECT_TRUE(UserDefault::isXMLFileExist());
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("VXP_fullscreen"));
}

TEST_F(VxPSettingsControllerTest, ARecreatedControllerHoldsDefaultsUntilItLoads)
{
    progressLoaded = true;
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->setFullscreen(true);
    settings->setRemoveAdsPurchased(true);
    settings->setSelectedCharacter(3);
    settings->muteEffectsSound = true;
    settings->save();

    VxPSettingsController::destroyInstance();
    UserDefault::destroyInstance();
    settings = VxPSettingsController::getInstance();
    EXPECT_FALSE(settings->isFullscreen());
    EXPECT_EQ(settings->language(), "EN");

    settings->load();
    EXPECT_TRUE(settings->isFullscreen());
    EXPECT_TRUE(settings->isRemoveAdsPurchased());
    EXPECT_EQ(settings->selectedCharacter(), 3);
    EXPECT_TRUE(settings->muteEffectsSound);
    EXPECT_FALSE(settings->muteBackgroundSound);
}

TEST(VxServicesTest, AnswersForTheDesktop)
{
    EXPECT_EQ(VxServices::getInstance()->language(), "EN");
    EXPECT_EQ(VxServices::getInstance()->storeName(), "default");
    VxAdsManager::getInstance()->init();
    EXPECT_FALSE(VxAdsManager::getInstance()->isInitialised());
}
