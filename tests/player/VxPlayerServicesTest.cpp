/*
 * Tests the player's settings controller, desktop services, ads and analytics by calling their
 * singletons directly in this process. The settings tests follow values from the setters through
 * save() into UserDefault and back through load(). The services tests swap the message box and the
 * browser for lambdas that record each call, so a confirmation can be answered by the test and an
 * opened address inspected. Much of the state is shared by the whole process (singletons, progress
 * tables, the application name), so tests that change it put it back or drop the instances.
 */
#include "VxSettingsFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "player/services/VxAdsManager.h"
#include "player/services/VxAnalyticsManager.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxServices.h"

#include "core/VxModelGeneralSettings.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/base/Ref.h"
#include "player/services/VxScoreTable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::FileUtils;
using engine::UserDefault;

namespace {

using VxPSettingsControllerTest = playertest::VxSettingsFixture;

// Writes into the shared general settings, so the name outlasts the test that sets it. The cast is
// unchecked: the attribute must exist and be a VxAttributeString.
void setApplicationName(const std::string& name)
{
    static_cast<VxAttributeString*>(VxModelGeneralSettings::shared()->attribute("Application Name"))
        ->setValue(name, true);
}

// Records the answers a confirmation gives.
class AnswerRecorder : public engine::Ref {
public:
    // Derives from engine::Ref so that a pointer to this method can be cast to the services'
    // ConfirmationCallback and called on a Ref target.
    void answer(bool yes) { answers.push_back(yes); }
    std::vector<bool> answers;
};

// Services whose message box and browser are the test's.
class VxServicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxServices::setMessageBox([this](const std::string& title, const std::string& message, bool question) {
            boxes.push_back({title, message, question});
            return boxAnswer;
        });
        VxServices::setUrlOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    // Both lambdas hold `this`, while the hooks are static and outlive the fixture: left in place,
    // a later call would reach a destroyed object.
    void TearDown() override
    {
        VxServices::setMessageBox({});
        VxServices::setUrlOpener({});
    }

    struct Box {
        std::string title;
        std::string message;
        bool question;
    };
    std::vector<Box> boxes;
    // What the replaced box returns: 1 is yes, 0 is no, -1 means that no box could be shown.
    int boxAnswer = 1;
    std::vector<std::string> opened;
};

} // namespace

TEST_F(VxPSettingsControllerTest, SavesNothingBeforeLoadingHasFinished)
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->setFullscreen(true);
    settings->save();
    EXPECT_FALSE(UserDefault::isXMLFileExist());

    // The same save() now writes the file: the flag alone makes the difference, and the value set
    // before it was raised is kept in memory until then.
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

    // Both singletons go, so neither can hand back values held in memory; the old `settings`
    // pointer is dead from here and must be fetched again.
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
    // Only the effects were muted, so this catches the two sound flags being stored or read as
    // one.
    EXPECT_FALSE(settings->muteBackgroundSound);
}

TEST_F(VxServicesTest, AnswersForTheDesktop)
{
    VxServices* services = VxServices::getInstance();
    EXPECT_EQ(services->language(), "EN");
    EXPECT_EQ(services->platformName(), "Windows");
    EXPECT_EQ(services->storeName(), "default");
    EXPECT_FALSE(services->isGameServicesAvailable());
    testing::internal::CaptureStderr();
    services->screenEntered("");
    services->screenExited("Menu");
    services->sendHapticFeedback();
    services->submitScore();
    services->shareScore("score");
    const std::string logged = testing::internal::GetCapturedStderr();
    // The whole text is compared, so submitScore() and shareScore() must log nothing, and an empty
    // screen name still leaves the space after the colon.
    EXPECT_EQ(logged, "[VxServices] Screen On Enter: \n[VxServices] Screen On Exit: Menu\nPerform haptic feedback\n");
}

TEST_F(VxServicesTest, AConfirmationAsksAndPassesThePersonsAnswer)
{
    setApplicationName("My Game");
    AnswerRecorder recorder;
    const auto callback = static_cast<VxServices::ConfirmationCallback>(&AnswerRecorder::answer);
    for (int answer : {1, 0}) {
        boxAnswer = answer;
        VxServices::getInstance()->askConfirmation("Reset everything?", &recorder, callback);
    }
    EXPECT_EQ(recorder.answers, (std::vector<bool>{true, false}));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "My Game");
    EXPECT_EQ(boxes[0].message, "Reset everything?");
    EXPECT_TRUE(boxes[0].question);

    // Without a target and callback the message is only shown.
    boxes.clear();
    VxServices::getInstance()->askConfirmation("Not enough coins", nullptr, nullptr);
    // A target without a callback counts as no question too: the recorder still holds its two
    // earlier answers afterwards.
    VxServices::getInstance()->askConfirmation("Not enough coins", &recorder, nullptr);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(boxes[0].question);
    EXPECT_EQ(recorder.answers.size(), 2u);

    // Where no box can be shown the answer is yes, with a line in the log.
    boxAnswer = -1;
    testing::internal::CaptureStderr();
    VxServices::getInstance()->askConfirmation("Reset everything?", &recorder, callback);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(recorder.answers, (std::vector<bool>{true, false, true}));
    EXPECT_NE(logged.find("[VxServices] no message box could be shown"), std::string::npos);
    // The name is shared with every test that runs later in this process.
    setApplicationName("");
}

TEST_F(VxServicesTest, OnlyWebAddressesAreOpened)
{
    VxServices* services = VxServices::getInstance();
    services->openUrl("https://example.org/page?a=1");
    // The scheme is matched without regard to case, and the address reaches the browser as
    // written, capitals included.
    services->openFacebookPage("HTTP://example.org/", "1234");
    testing::internal::CaptureStderr();
    for (const char* address : {"file:///etc/passwd", "", "https://", "javascript:alert(1)", "https://a b",
                                "https://example.org/\n", "/bin/sh", "ftp://example.org"}) {
        services->openUrl(address);
    }
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/page?a=1", "HTTP://example.org/"}));
    EXPECT_NE(logged.find("[VxServices] not a web address, not opened: file:///etc/passwd"), std::string::npos);
}

TEST_F(VxServicesTest, TheResetPathFollowsTheAnswer)
{
    playertest::VxSettingsFixture::clearTables();
    struct ResetButton : engine::Ref {
        void confirmed(bool yes)
        {
            if (yes) {
                VxPSettingsController::getInstance()->resetProgress();
            }
        }
    } button;
    const auto callback = static_cast<VxServices::ConfirmationCallback>(&ResetButton::confirmed);
    testsupport::TempFolder folder;
    // The path is set before UserDefault is dropped, so the instance made next is created with the
    // temporary folder in force.
    engine::FileUtils::getInstance()->setWritablePath(folder.path());
    UserDefault::destroyInstance();
    // No comes first: with 0 the three tables must stay filled, with 1 the callback's
    // resetProgress() must empty them. The loop fills them again on each pass, and its checks are
    // EXPECTs, so the cleanup after it runs even when one fails.
    for (int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        scoresFor("Level").coins.total = 5;
        checkpointTable["World"] = VxCameraState{};
        // The flag's value does not matter here: asking for it makes the entry, and the check is
        // only whether the table is empty.
        unlockedFlagFor("Door") = 0;
        boxAnswer = answer;
        VxServices::getInstance()->askConfirmation("Reset?", &button, callback);
        EXPECT_EQ(scoreTable.empty(), answer == 1);
        EXPECT_EQ(checkpointTable.empty(), answer == 1);
        EXPECT_EQ(unlockFlags.empty(), answer == 1);
    }
    // Leaves no controller, table entry or UserDefault from this test behind, and takes the
    // writable path off the folder before `folder` goes out of scope.
    VxPSettingsController::destroyInstance();
    playertest::VxSettingsFixture::clearTables();
    UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath("");
}

TEST(VxAdsManagerTest, EveryRequestAnswersThatThereIsNoAd)
{
    VxAdsManager* ads = VxAdsManager::getInstance();
    ads->init();
    // A second init() must be harmless, and even then the manager reports itself as not
    // initialised.
    ads->init();
    EXPECT_FALSE(ads->isInitialised());
    EXPECT_FALSE(ads->isBannerShown());
    EXPECT_FALSE(ads->isRewardedVideoReady());
    ads->hideBanner();
    ads->revokeConsent();

    std::vector<std::pair<bool, bool>> rewarded;
    ads->showRewardedVideo([&](bool watched, bool earned) { rewarded.emplace_back(watched, earned); });
    // The callback has already run when showRewardedVideo() returns, exactly once and with both
    // values false, so a caller waiting for the outcome is not left hanging. A null callback is
    // accepted as well.
    EXPECT_EQ(rewarded, (std::vector<std::pair<bool, bool>>{{false, false}}));
    ads->showRewardedVideo(nullptr);
    bool interstitialClosed = false;
    ads->showInterstitial([&] { interstitialClosed = true; });
    // Unlike the rewarded video, an interstitial that is not shown never calls its callback, so
    // nothing may depend on that call to go on.
    EXPECT_FALSE(interstitialClosed);
    VxAnalyticsManager::getInstance()->init();
    VxAnalyticsManager::getInstance()->init();
}
