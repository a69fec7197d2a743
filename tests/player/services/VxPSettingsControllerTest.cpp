/*
 * Tests how the settings controller keeps a player's state in the UserDefault store: the text form
 * of its records, what loading makes of absent or broken ones, refills over time, and the exchange
 * of one settings text with the game scripts. Many tests change state in memory, call save, get a
 * fresh controller from restart and read the state back with load. Checkpoints, lock flags and
 * scores sit in tables reached without the controller object, and progressLoaded must be true
 * before save writes. The second fixture adds a script host of its own, to show when a stored text
 * is handed to the scripts and when saves may replace it.
 */
#include "player/VxSettingsFixture.h"

#include "bindings/VxComponentScript.h"
#include "core/VxModelCompound.h"
#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/screens/VxModelScreen.h"
#include "player/services/VxScoreTable.h"
#include "script/VxScriptController.h"
#include "support/ScriptHostFixture.h"
#include "support/VxModelSupport.h"

#include <js/PropertyAndElement.h>
#include <js/String.h>
#include <jsapi.h>
#include <pugixml.hpp>

#include <chrono>
#include <cmath>
#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using engine::UserDefault;
using playertest::VxSettingsFixture;

namespace {

using VxPSettingsControllerTest = VxSettingsFixture;

// Characters are numbered in the order of these calls: the first one added to a fresh model is
// character 0 for isCharacterUnlocked. The purchase method is set as plain text, so a test can
// also give one that differs by a single space.
std::shared_ptr<VxModelAssetCharacter> addCharacter(const std::string& purchaseMethod)
{
    auto character = addNewModel<VxModelAssetCharacter>("Character");
    static_cast<VxAttributeStringList*>(character->attribute("Purchase Method"))->setValue(purchaseMethod, true);
    return character;
}

// A power-up button for the power-up with that "Max Refill", on a screen or
// not.
std::shared_ptr<VxModelObjectButtonPowerup> addPowerupButton(const std::shared_ptr<VxModelAssetPowerup>& powerup,
                                                             float maxRefill,
                                                             const std::shared_ptr<VxModelScreen>& screen)
{
    auto button = addNewModel<VxModelObjectButtonPowerup>("Powerup Button");
    // The button refers to its power-up by id, written as text, so the power-up must already have
    // its final id when the button is made.
    static_cast<VxAttributeStringList*>(button->attribute("Powerup Selection"))
        ->setValue(std::to_string(powerup->id()), true);
    static_cast<VxAttributeFloat*>(button->attribute("Max Refill"))->setValue(maxRefill, true);
    // With a null screen the button belongs to the model but to no screen, which is the case that
    // must give the power-up no starting count.
    if (screen) {
        screen->addChild(button, true);
    }
    return button;
}

// The state of the round trip, set in memory.
void setRoundTripState(VxPSettingsController* settings, std::int64_t start)
{
    // Character 0 is left alone on purpose of the later checks: it is unlocked by default and is
    // saved beside character 2.
    settings->unlockCharacter(2);
    settings->setSelectedCharacter(2);
    auto powerup = makeModel<VxModelAssetPowerup>("Powerup");
    powerup->setId(123);
    // The count has to be below the maximum of 3 at this point, because startRefill starts nothing
    // for a power-up that is already full.
    settings->setInventoryCount(powerup, 1);
    // The time must be fixed before startRefill, which stamps the refill with it; this value ends
    // up as the last field of the stored refill record.
    VxPSettingsController::setWallClock([start] { return start; });
    settings->startRefill(123, 2, 3);
    // Raising the count to the maximum by hand leaves the running refill in place, so the save has
    // both a full inventory and a refill to write.
    settings->setInventoryCount(powerup, 3);
    settings->setRemoveAdsPurchased(true);
    settings->setFullscreen(true);
    settings->muteEffectsSound = true;
    settings->muteBackgroundSound = true;
    // unlockedFlagFor gives a reference into the flag table and adds a name that is new, so
    // assigning to the result is what sets the flag.
    unlockedFlagFor("a") = 1;
    unlockedFlagFor("b") = 0;
    // The fields are the character position, the camera position, the distance and the section id,
    // and the stored text lists the numbers in that same order.
    checkpointTable["World1"] = VxCameraState{{10.5f, 20.0f}, {-300.0f, 0.0f}, 1200.0f, 7};
    VxScoreEntry& global = scoresFor("");
    playertest::setExampleScores(global);
}

} // namespace

// The literal texts pin the stored format. A change made alike in writing and reading would
// survive a plain round trip, but it fails here.
TEST_F(VxPSettingsControllerTest, SavesEveryKeyInItsFormAndReadsItBackAlike)
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    // Without this, save refuses to write and the checks below would find an empty store.
    progressLoaded = true;
    setRoundTripState(settings, 1700000000);
    settings->save();

    UserDefault* saved = store();
    // The number in the key counts records, while the text holds the character's index and its
    // flag: record 1 is character 2. Character 1, which was not unlocked, takes up no record, so
    // the count is 2 and not 3.
    EXPECT_EQ(saved->getStringForKey("VXP_Character_0"), "0:1");
    EXPECT_EQ(saved->getStringForKey("VXP_Character_1"), "2:1");
    EXPECT_EQ(saved->getIntegerForKey("VXP_Characters_count"), 2);
    EXPECT_EQ(saved->getStringForKey("VXP_Inventory_0"), "123:3");
    EXPECT_EQ(saved->getIntegerForKey("VXP_Inventory_count"), 1);
    // The fields are the power-up id, the maximum, the period in seconds and the start time.
    // startRefill was given 2 minutes, stored as 2 * 60 = 120.
    EXPECT_EQ(saved->getStringForKey("VXP_RefillPowerup_0"), "123:3:120:1700000000");
    EXPECT_EQ(saved->getIntegerForKey("VXP_RefillPowerup_count"), 1);
    EXPECT_EQ(saved->getStringForKey("PVX_Checkpoints"), "World1:10.5 20 -300 0 1200 7");
    EXPECT_EQ(saved->getStringForKey("VXP_Scores"), "<vxp_score_global>:12.5 345.25 1 10 0 0 40 900 0 12 75 1 3 0 0");
    // The flags live in an unordered map, whose order of iteration is not fixed, so both orders of
    // the two entries are right.
    const std::string locks = saved->getStringForKey("VXP_LockStates");
    EXPECT_TRUE(locks == "a:1;b:0" || locks == "b:0;a:1") << locks;
    EXPECT_EQ(saved->getIntegerForKey("VXP_selectedCharacter"), 2);
    for (const char* flag : {"VXP_removeAds", "VXP_fullscreen", "VXP_muteEffectsSound", "VXP_muteBackgroundSound"}) {
        EXPECT_TRUE(saved->getBoolForKey(flag)) << flag;
    }
    EXPECT_EQ(saved->getStringForKey("ZK_Version"), VxModelGeneralSettings::shared()->zkVersion());

    settings = restart();
    // Character 2 being locked again shows that the fresh controller carries nothing over, so what
    // is found after load was read from the store.
    EXPECT_FALSE(settings->isCharacterUnlocked(2));
    settings->load();
    EXPECT_TRUE(settings->isCharacterUnlocked(0));
    EXPECT_TRUE(settings->isCharacterUnlocked(2));
    EXPECT_EQ(settings->selectedCharacter(), 2);
    EXPECT_EQ(settings->inventory(), (std::map<std::uint32_t, std::int32_t>{{123, 3}}));
    ASSERT_EQ(settings->refills().size(), 1u);
    const VxPowerupRefill& refill = settings->refills().at(123);
    EXPECT_EQ(refill.startTime, 1700000000);
    EXPECT_EQ(refill.interval, 120);
    EXPECT_EQ(refill.powerupId, 123u);
    EXPECT_EQ(refill.maxCount, 3);
    EXPECT_TRUE(settings->isRemoveAdsPurchased());
    EXPECT_TRUE(settings->isFullscreen());
    EXPECT_TRUE(settings->muteEffectsSound);
    EXPECT_TRUE(settings->muteBackgroundSound);
    EXPECT_EQ(unlockFlags, (std::unordered_map<std::string, std::uint8_t>{{"a", 1}, {"b", 0}}));
    // This has to stop the test on failure: the operator[] below would otherwise insert a default
    // checkpoint and hide that the record was not read.
    ASSERT_EQ(checkpointTable.count("World1"), 1u);
    const VxCameraState& checkpoint = checkpointTable["World1"];
    EXPECT_EQ(checkpoint.characterPosition, engine::Vec2(10.5f, 20.0f));
    EXPECT_EQ(checkpoint.cameraPosition, engine::Vec2(-300.0f, 0.0f));
    EXPECT_EQ(checkpoint.distance, 1200.0f);
    EXPECT_EQ(checkpoint.sectionId, 7);
    EXPECT_EQ(writeScores(), "<vxp_score_global>:12.5 345.25 1 10 0 0 40 900 0 12 75 1 3 0 0");
}

// progressLoaded is not set here, which is all that makes save refuse. The option changed before
// stays as it is in memory, so a refused save costs the player nothing in the running game.
TEST_F(VxPSettingsControllerTest, ASaveBeforeLoadingHasFinishedIsRefusedAndTouchesNothing)
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->setFullscreen(true);
    // The refusal is told only on the log, which goes to stderr, so the stream is captured around
    // the one call.
    testing::internal::CaptureStderr();
    settings->save();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("[VxPSettingsController] - save while not loaded  = reset - issue prevented"),
              std::string::npos);
    EXPECT_FALSE(UserDefault::isXMLFileExist());
    EXPECT_EQ(store()->getStringForKey("VXP_fullscreen"), "");
    EXPECT_TRUE(settings->isFullscreen());
}

TEST_F(VxPSettingsControllerTest, AFreshStoreUnlocksTheFirstAndTheFreeCharactersAndFillsPowerupsOnScreens)
{
    addCharacter("kInGameCurrency");
    addCharacter("kFree");
    addCharacter("kInAppPurchase");
    // The trailing space makes this a different text from "kFree". The comparison is exact, so
    // character 3 stays locked.
    addCharacter("kFree ");
    auto screen = addNewModel<VxModelScreen>("Screen");
    auto onScreen = addNewModel<VxModelAssetPowerup>("On Screen");
    auto offScreen = addNewModel<VxModelAssetPowerup>("Off Screen");
    auto twice = addNewModel<VxModelAssetPowerup>("Twice");
    // The starting count is the refill maximum cut to a whole number: 3.7 gives 3, where rounding
    // would give 4.
    addPowerupButton(onScreen, 3.7f, screen);
    addPowerupButton(offScreen, 5.0f, nullptr);
    // Two buttons for one power-up do not add up. 2.0 and 6.9 give 6, the larger one cut to a
    // whole number, and not 8.
    addPowerupButton(twice, 2.0f, screen);
    addPowerupButton(twice, 6.9f, screen);
    // A maximum of 0 must leave the power-up out of the inventory altogether, so the check below
    // looks for the entry and not just for a count of 0, which an absent entry would give as well.
    auto empty = addNewModel<VxModelAssetPowerup>("No Refill");
    addPowerupButton(empty, 0.0f, screen);

    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->load();
    EXPECT_TRUE(settings->isCharacterUnlocked(0));
    EXPECT_TRUE(settings->isCharacterUnlocked(1));
    EXPECT_FALSE(settings->isCharacterUnlocked(2));
    EXPECT_FALSE(settings->isCharacterUnlocked(3));
    EXPECT_FALSE(settings->isCharacterUnlocked(4)); // beyond the list
    EXPECT_EQ(settings->inventoryCount(onScreen), 3);
    EXPECT_EQ(settings->inventoryCount(offScreen), 0);
    EXPECT_EQ(settings->inventoryCount(twice), 6);
    EXPECT_EQ(settings->inventoryCount(nullptr), 0);
    EXPECT_EQ(settings->inventory().count(empty->id()), 0u);

    // A stored record replaces the starting count; a power-up without one
    // keeps it.
    progressLoaded = true;
    // The stored 1 differs from the starting count of 3, so after the restart the two sources can
    // be told apart.
    settings->setInventoryCount(onScreen, 1);
    settings->save();
    settings = restart();
    settings->load();
    EXPECT_EQ(settings->inventoryCount(onScreen), 1);
    EXPECT_EQ(settings->inventoryCount(twice), 6);
}

// The fixture's clock stands in for the wall clock, so time passes only where the test adds to it,
// and updateRefills does the work only when it is called.
TEST_F(VxPSettingsControllerTest, ARefillAddsOneUnitPerPeriodUntilTheMaximum)
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    auto powerup = makeModel<VxModelAssetPowerup>("Powerup");
    powerup->setId(9);
    settings->setInventoryCount(powerup, 1);
    // The period is given in minutes and kept in seconds: 2 minutes are the 120 seconds left. With
    // a count of 1 and a maximum of 3 there is room for two units.
    settings->startRefill(9, 2, 3);
    EXPECT_EQ(settings->refillTimeLeft(9), 120);
    // One second short of the period: updateRefills must change nothing, and 120 - 119 = 1 second
    // is left.
    clock += 119;
    settings->updateRefills();
    EXPECT_EQ(settings->inventoryCount(powerup), 1);
    EXPECT_EQ(settings->refillTimeLeft(9), 1);
    clock += 1;
    settings->updateRefills();
    EXPECT_EQ(settings->inventoryCount(powerup), 2);
    ASSERT_EQ(settings->refills().count(9), 1u);
    // With the count at 2, still below 3, the refill goes on and its next period is measured from
    // the time of this update.
    EXPECT_EQ(settings->refills().at(9).startTime, clock);
    clock += 120;
    settings->updateRefills();
    EXPECT_EQ(settings->inventoryCount(powerup), 3);
    // The unit that reaches the maximum also removes the refill, after which the time left is
    // given as 0.
    EXPECT_TRUE(settings->refills().empty());
    EXPECT_EQ(settings->refillTimeLeft(9), 0);

    // Nothing starts at or above the maximum, but the entry is there.
    settings->startRefill(9, 2, 3);
    // With a maximum of 0 the new power-up is full from the start. It still gets an inventory
    // entry of 0, so the at() below does not throw.
    settings->startRefill(10, 2, 0);
    EXPECT_TRUE(settings->refills().empty());
    EXPECT_EQ(settings->inventory().at(10), 0);
    // A running refill is not restarted.
    settings->startRefill(11, 1, 5);
    clock += 30;
    // The 9 minutes are ignored because power-up 11 already has a refill. It keeps its 60 seconds,
    // of which 30 have passed and 30 are left.
    settings->startRefill(11, 9, 5);
    EXPECT_EQ(settings->refills().at(11).interval, 60);
    EXPECT_EQ(settings->refillTimeLeft(11), 30);
}

// A loaded refill runs its first period as stored. The following one is started from whole
// minutes, and time beyond one period is not carried over.
TEST_F(VxPSettingsControllerTest, StoredRefillsRestartInWholeMinutesAndALongAbsenceGivesOneUnit)
{
    store()->setIntegerForKey("VXP_RefillPowerup_count", 2);
    // 90 seconds is not a whole number of minutes. The period under way still lasts 90 seconds,
    // but the next is 90 / 60 = 1 minute, hence the interval of 60 at the end.
    store()->setStringForKey("VXP_RefillPowerup_0", "5:10:90:" + std::to_string(clock));
    // Five days are 432000 seconds, or 3600 periods of 120, yet the first update gives a single
    // unit and starts the next period from now.
    store()->setStringForKey("VXP_RefillPowerup_1", "6:10:120:" + std::to_string(clock - 5 * 86400));
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->load();
    settings->updateRefills();
    EXPECT_EQ(settings->inventory().at(6), 1);
    EXPECT_EQ(settings->inventory().count(5), 0u);
    EXPECT_EQ(settings->refills().at(6).startTime, clock);
    // This is just enough for power-up 5 and its 90 seconds, while power-up 6 is 30 seconds short
    // of its 120 and stays at 1.
    clock += 90;
    settings->updateRefills();
    EXPECT_EQ(settings->inventory().at(5), 1);
    EXPECT_EQ(settings->refills().at(5).interval, 60);
    EXPECT_EQ(settings->inventory().at(6), 1);
}

// save overwrites records from 0 upwards and stores the new count, but does not delete the rest.
// The count is therefore what keeps old records out: after five and then three power-ups, records
// 3 and 4 remain and are passed over by load.
TEST_F(VxPSettingsControllerTest, RecordsOfAnEarlierLongerSaveStayButAreNotRead)
{
    progressLoaded = true;
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    for (std::uint32_t id = 1; id <= 5; ++id) {
        auto powerup = makeModel<VxModelAssetPowerup>("Powerup");
        powerup->setId(id);
        settings->setInventoryCount(powerup, static_cast<std::int32_t>(id));
    }
    settings->save();
    // There is no load after this restart, so the second save starts from an empty inventory and
    // writes only the three new power-ups.
    settings = restart();
    for (std::uint32_t id = 1; id <= 3; ++id) {
        auto powerup = makeModel<VxModelAssetPowerup>("Powerup");
        powerup->setId(id * 10);
        settings->setInventoryCount(powerup, 7);
    }
    settings->save();
    EXPECT_EQ(store()->getStringForKey("VXP_Inventory_3"), "4:4");
    EXPECT_EQ(store()->getStringForKey("VXP_Inventory_4"), "5:5");
    settings = restart();
    settings->load();
    EXPECT_EQ(settings->inventory(), (std::map<std::uint32_t, std::int32_t>{{10, 7}, {20, 7}, {30, 7}}));
}

// Being unlocked is only the default of character 0: it holds before load, and a stored flag of 0
// takes it away.
TEST_F(VxPSettingsControllerTest, AStoredRecordLocksTheFirstCharacter)
{
    store()->setIntegerForKey("VXP_Characters_count", 1);
    store()->setStringForKey("VXP_Character_0", "0:0");
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    EXPECT_TRUE(settings->isCharacterUnlocked(0));
    settings->load();
    EXPECT_FALSE(settings->isCharacterUnlocked(0));
}

TEST_F(VxPSettingsControllerTest, ScreenCountersUseUnderscoresAndAreOnDiskAtOnce)
{
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    EXPECT_EQ(settings->screenPlayedCount("Level 1 Boss"), 0);
    // The spaces are replaced for the key only: "Level 1 Boss" is counted under
    // "ScreenPlayed-Level_1_Boss", while callers go on using the name with spaces.
    settings->incrementScreenPlayed("Level 1 Boss");
    settings->incrementScreenPlayed("Level 1 Boss");
    EXPECT_EQ(settings->screenPlayedCount("Level 1 Boss"), 2);
    // Written although loading has not finished: the counters are not `save`.
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("ScreenPlayed-Level_1_Boss"), 2);
}

// Listeners belong to an owner, known by its address. One owner may have several, they are called
// in the order they were added across owners, and removal takes away all of an owner's listeners
// at once.
TEST_F(VxPSettingsControllerTest, LockStateTextsAndTheirListeners)
{
    std::vector<std::string> calls;
    int owner1 = 0;
    int owner2 = 0;
    VxPSettingsController::addLockStateListener(&owner1, [&] { calls.push_back("first"); });
    VxPSettingsController::addLockStateListener(&owner2, [&] { calls.push_back("second"); });
    VxPSettingsController::addLockStateListener(&owner1, [&] { calls.push_back("third"); });

    // The old flag shows that readLockStates replaces the table and does not merge into it.
    unlockedFlagFor("old") = 0;
    VxPSettingsController::readLockStates("");
    EXPECT_TRUE(unlockFlags.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));

    VxPSettingsController::removeLockStateListeners(&owner1);
    calls.clear();
    VxPSettingsController::readLockStates("a:1;b:0");
    EXPECT_EQ(unlockFlags, (std::unordered_map<std::string, std::uint8_t>{{"a", 1}, {"b", 0}}));
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    // Asking for an unknown name adds it as unlocked, with the value 1.
    EXPECT_EQ(unlockedFlagFor("new"), 1);

    // The table is cut down to one entry so that the written text has only one possible order.
    unlockFlags.clear();
    unlockedFlagFor("x") = 0;
    EXPECT_EQ(VxPSettingsController::writeLockStates(), "x:0");
}

TEST_F(VxPSettingsControllerTest, TheCheckpointOfTheWorldBeingPlayed)
{
    // There is no world name yet, so there is no record to give, and callers have to expect null.
    EXPECT_EQ(VxPSettingsController::checkpointForWorld(), nullptr);
    VxScreenNavigator::getInstance()->setWorldName("World2");
    // Asking for the first time creates the record, with section -1 and distance 0. The pointer
    // leads into checkpointTable itself, so a write through it changes the table, and a second
    // call gives the same record.
    VxCameraState* record = VxPSettingsController::checkpointForWorld();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->sectionId, -1);
    EXPECT_EQ(record->distance, 0.0f);
    record->sectionId = 4;
    EXPECT_EQ(checkpointTable.at("World2").sectionId, 4);
    EXPECT_EQ(VxPSettingsController::checkpointForWorld(), record);
}

// Each damaged value must cost only itself. The state that is left has to be usable enough to
// update, save and load once more.
TEST_F(VxPSettingsControllerTest, ACorruptStoreLoadsAtOnceWithoutCrashingAndTheNextSaveIsWellFormed)
{
    UserDefault* corrupt = store();
    // The count promises two billion records while only one exists, so load must not try every
    // number up to it. That one record has no colon and is skipped too.
    corrupt->setIntegerForKey("VXP_Inventory_count", 2000000000);
    corrupt->setStringForKey("VXP_Inventory_0", "7");
    corrupt->setIntegerForKey("VXP_RefillPowerup_count", 3);
    // The smallest 64-bit number as start time: a plain subtraction from the present time would
    // overflow, but the refill has to count as due.
    corrupt->setStringForKey("VXP_RefillPowerup_0", "5:9:60:-9223372036854775808");
    // A negative count means no records, so the record of character 1 below is not read and the
    // character stays locked.
    corrupt->setIntegerForKey("VXP_Characters_count", -4);
    corrupt->setStringForKey("VXP_Character_0", "1:1");
    // Not one of these four may reach the table: the first has values that are not finite and a
    // section that is no number, the second too few fields, the third a number beyond the range of
    // a float, and the last no world name.
    corrupt->setStringForKey("PVX_Checkpoints",
                             "World1:nan inf 1 2 3 x;World2:1 2 3;World3:1e999 0 0 0 0 1;:1 2 3 4 5 6");
    // Empty pieces between semicolons are skipped, but a name whose flag has no digits is kept
    // with 0, so "a:" and "b:zz" leave both flags locked.
    corrupt->setStringForKey("VXP_LockStates", ";;:1;a:;b:zz");
    corrupt->setStringForKey("VXP_Scores", "garbage;;:::");
    corrupt->setStringForKey("ZK_Version", "1");
    corrupt->setIntegerForKey("VXP_selectedCharacter", 57);
    // The damaged values have to be in the file, because the loop below changes the store in
    // memory and the test returns to them afterwards.
    ASSERT_TRUE(corrupt->flush());

    // Single records: skipped when a field is missing, numbers from their
    // leading digits, saturated.
    using Inventory = std::map<std::uint32_t, std::int32_t>;
    // An empty field drops the record, but a field that merely has no leading digits counts as 0,
    // so "abc:5" becomes power-up 0 with 5 units. The last pair stops at the largest unsigned and
    // signed 32-bit values.
    const std::pair<const char*, Inventory> records[] = {{"5:", {}},
                                                         {":5", {}},
                                                         {"abc:5", {{0, 5}}},
                                                         {"12x:-3y", {{12, -3}}},
                                                         {"99999999999:99999999999", {{4294967295u, 2147483647}}}};
    for (const auto& [text, expected] : records) {
        SCOPED_TRACE(text);
        VxPSettingsController* settings = restart();
        store()->setIntegerForKey("VXP_Inventory_count", 1);
        store()->setStringForKey("VXP_Inventory_0", text);
        settings->load();
        EXPECT_EQ(settings->inventory(), expected);
    }
    // Drops the records the loop set in memory without flushing, so the next store is read from
    // the damaged file again.
    engine::UserDefault::destroyInstance();

    VxPSettingsController* settings = restart();
    settings->load();
    EXPECT_TRUE(settings->inventory().empty());
    EXPECT_EQ(settings->refills().size(), 1u);
    settings->updateRefills(); // an absurd start time is a period long over
    EXPECT_EQ(settings->inventory().at(5), 1);
    EXPECT_FALSE(settings->isCharacterUnlocked(1));
    EXPECT_TRUE(checkpointTable.empty());
    EXPECT_EQ(unlockFlags.size(), 3u);
    EXPECT_EQ(unlockFlags.at(""), 1);
    EXPECT_EQ(unlockFlags.at("a"), 0);
    EXPECT_EQ(unlockFlags.at("b"), 0);
    EXPECT_EQ(scoreTable.size(), 1u);
    EXPECT_EQ(scoreTable.count("garbage"), 1u);
    EXPECT_EQ(settings->selectedCharacter(), 57);

    progressLoaded = true;
    settings->save();
    pugi::xml_document document;
    // A separate XML parser reads the file, so it is judged as XML and not by whether UserDefault
    // can read its own output.
    EXPECT_TRUE(document.load_file(UserDefault::getXMLFilePath().c_str()));
    settings = restart();
    settings->load();
    EXPECT_EQ(settings->inventory().at(5), 1);
    EXPECT_EQ(scoreTable.count("garbage"), 1u);
}

// reset deletes the file but leaves the options in memory. They come back only through the save
// that follows, whereas the selected character and the screen counters are lost.
TEST_F(VxPSettingsControllerTest, ResetKeepsTheOptionsThatTheFollowingSaveWritesBack)
{
    progressLoaded = true;
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    settings->setFullscreen(true);
    settings->muteBackgroundSound = true;
    settings->unlockCharacter(3);
    settings->setSelectedCharacter(3);
    settings->save();
    store()->setIntegerForKey("ScreenPlayed-Menu", 4);
    // The counter is flushed so that it is really in the file that reset deletes; the 0 at the end
    // then shows it was not brought back.
    ASSERT_TRUE(store()->flush());

    settings->reset(true);
    EXPECT_FALSE(UserDefault::isXMLFileExist());
    EXPECT_EQ(settings->selectedCharacter(), 0);
    settings->save();
    settings = restart();
    settings->load();
    EXPECT_TRUE(settings->isFullscreen());
    EXPECT_TRUE(settings->muteBackgroundSound);
    EXPECT_EQ(settings->selectedCharacter(), 0);
    EXPECT_EQ(settings->screenPlayedCount("Menu"), 0);
}

TEST_F(VxPSettingsControllerTest, FloatsAreWrittenWithAPointInACommaLocale)
{
    // With this locale a stream would write 10.5 as "10,5" and 1200 as "1.200", and reading would
    // go wrong in the same way. The stored text must follow neither.
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the facet, so the new needs no delete.
    std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    checkpointTable["World1"] = VxCameraState{{10.5f, 20.0f}, {-300.0f, 0.0f}, 1200.0f, 7};
    const std::string text = VxPSettingsController::writeCheckpoints();
    scoresFor("").distance.best = 10.5f;
    const std::string scores = writeScores();
    VxPSettingsController::readCheckpoints(text);
    // The global locale holds for the whole process. It is put back after the reading, which must
    // also run under the comma locale, and before the checks.
    std::locale::global(std::locale::classic());
    EXPECT_EQ(text, "World1:10.5 20 -300 0 1200 7");
    EXPECT_EQ(scores, "<vxp_score_global>:10.5 0 0 0 0 0 0 0 0");
    EXPECT_EQ(checkpointTable.at("World1").characterPosition.x, 10.5f);
}

// resetProgress empties the three tables, tells the lock listeners once and writes the store
// itself: the mute option is found there although the test never calls save.
TEST_F(VxPSettingsControllerTest, TheResetPathEmptiesTheTablesAndTellsTheListeners)
{
    progressLoaded = true;
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    scoresFor("Level").points.best = 3;
    checkpointTable["World"] = VxCameraState{};
    unlockedFlagFor("Door") = 0;
    settings->unlockCharacter(4);
    settings->muteEffectsSound = true;
    int notified = 0;
    VxPSettingsController::addLockStateListener(&notified, [&] { ++notified; });
    settings->resetProgress();
    EXPECT_TRUE(scoreTable.empty());
    EXPECT_TRUE(checkpointTable.empty());
    EXPECT_TRUE(unlockFlags.empty());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(store()->getStringForKey("VXP_Scores"), "");
    EXPECT_TRUE(store()->getBoolForKey("VXP_muteEffectsSound"));
}

TEST_F(VxPSettingsControllerTest, TheGameScriptKeepsItsSettingsAsOneText)
{
    VxScriptController* host = VxScriptController::getInstance();
    // The controller talks to the scripts through three global functions. These note what they
    // receive, so later script checks can see how often and with what they were called.
    ASSERT_TRUE(host->evaluate("globalThis.resets = 0; globalThis.received = [];"
                               "globalThis.SettingsToJSON = function () { return '{\"level\":\"\\u00e9\",\"n\":3}'; };"
                               "globalThis.JSONToSettings = function (text) { received.push(typeof text, text); };"
                               "globalThis.ResetSettings = function () { resets += 1; };"));
    progressLoaded = true;
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    testing::internal::CaptureStderr();
    settings->save();
    std::string logged = testing::internal::GetCapturedStderr();
    const std::string json = "{\"level\":\"\xC3\xA9\",\"n\":3}";
    EXPECT_EQ(store()->getStringForKey("SettingsJS"), json);
    EXPECT_NE(logged.find("save: " + json + "\n"), std::string::npos) << logged;

    testing::internal::CaptureStderr();
    settings->load();
    logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("loading JS Settings: " + json + "\n"), std::string::npos) << logged;
    // Two values are pushed per call, so a length of 2 means exactly one call, and the first value
    // shows that the text came as a string and not as a parsed object.
    ASSERT_TRUE(host->evaluate("if (received.length !== 2 || received[0] !== 'string' || "
                               "received[1] !== '{\"level\":\"\\u00e9\",\"n\":3}') throw new Error('received');"));

    // Made with the script host there, the controller's reset called it once.
    ASSERT_TRUE(host->evaluate("if (resets !== 1) throw new Error('resets');"));
    settings->reset(false);
    ASSERT_TRUE(host->evaluate("if (resets !== 2) throw new Error('resets');"));

    // Something other than a string keeps the saved text.
    ASSERT_TRUE(host->evaluate("globalThis.SettingsToJSON = function () { return 42; };"));
    testing::internal::CaptureStderr();
    settings->save();
    logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("save JS error\n"), std::string::npos) << logged;
    EXPECT_EQ(store()->getStringForKey("SettingsJS"), json);

    // A function that is not defined is told like one that gives no string, and the saved text
    // survives that as well.
    ASSERT_TRUE(host->evaluate("delete globalThis.SettingsToJSON; delete globalThis.JSONToSettings;"
                               "delete globalThis.ResetSettings;"));
    testing::internal::CaptureStderr();
    settings->save();
    logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("save JS error\n"), std::string::npos) << logged;
    EXPECT_EQ(store()->getStringForKey("SettingsJS"), json);
}

// The error line is for scripts that define JSONToSettings and throw from it. A function that is
// not defined yet gets a plain notice.
TEST_F(VxPSettingsControllerTest, LoadingSaysErrorOnlyWhenTheScriptsDoNotTakeTheStoredSettings)
{
    VxScriptController* host = VxScriptController::getInstance();
    ASSERT_TRUE(host->evaluate("globalThis.JSONToSettings = function (text) {"
                               "    if (text !== '{}') throw new Error('not settings');"
                               "};"));
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    const struct {
        const char* what;
        const char* stored;
        bool error;
    } cases[] = {
        {"nothing stored, as on a first start", "", false},
        {"settings the scripts take", "{}", false},
        {"settings the scripts refuse", "[", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store()->setStringForKey("SettingsJS", c.stored);
        testing::internal::CaptureStderr();
        settings->load();
        const std::string logged = testing::internal::GetCapturedStderr();
        const std::string::size_type told = logged.find(
            "E: [VxPSettingsController] error Loading JS: the scripts did not take the stored \"SettingsJS\"\n");
        EXPECT_EQ(told != std::string::npos, c.error) << logged;
        if (!c.error) {
            // "rror" matches both "Error" and "error", so no kind of error line gets past this
            // check.
            EXPECT_EQ(logged.find("rror"), std::string::npos) << logged;
        }
    }
    ASSERT_TRUE(host->evaluate("delete globalThis.JSONToSettings;"));

    // Scripts that have not defined the function yet (a start before any game
    // script ran) refused nothing: the text waits for them, without a warning.
    store()->setStringForKey("SettingsJS", "{}");
    testing::internal::CaptureStderr();
    settings->load();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("[VxPSettingsController] - JS Settings wait for a script that defines JSONToSettings\n"),
              std::string::npos)
        << logged;
    EXPECT_EQ(logged.find("W:"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("rror"), std::string::npos) << logged;
}

// saveAtExit may use a script host that is there but must not start one just to ask it, and it
// must come back even if the script does not. In both cases the stored text stays as it was.
TEST_F(VxPSettingsControllerTest, AtExitNoScriptHostStartsAndAScriptThatHangsKeepsTheStoredText)
{
    progressLoaded = true;
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    store()->setStringForKey("SettingsJS", "{\"n\":1}");
    VxScriptController::destroyInstance();
    testing::internal::CaptureStderr();
    settings->saveAtExit();
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(VxScriptController::hasInstance());
    EXPECT_EQ(logged.find("save JS error"), std::string::npos) << logged;
    EXPECT_EQ(store()->getStringForKey("SettingsJS"), "{\"n\":1}");

    // A script that never answers is stopped at the exit limit, with one line.
    ASSERT_TRUE(
        VxScriptController::getInstance()->evaluate("globalThis.SettingsToJSON = function () { for (;;) {} };"));
    testing::internal::CaptureStderr();
    settings->saveAtExit();
    logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("E: script timed out after 2 s\n"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("save JS error"), std::string::npos) << logged;
    EXPECT_EQ(store()->getStringForKey("SettingsJS"), "{\"n\":1}");

    // One that answers is heard.
    ASSERT_TRUE(
        VxScriptController::getInstance()->evaluate("globalThis.SettingsToJSON = function () { return 'x'; };"));
    settings->saveAtExit();
    EXPECT_EQ(store()->getStringForKey("SettingsJS"), "x");
}

namespace {

// The settings controller beside a script host of its own, whose component
// scripts are made on the asset "Counter" as a container makes them.
class VxScriptSettingsTest : public VxSettingsFixture {
protected:
    void SetUp() override
    {
        VxSettingsFixture::SetUp();
        // A fresh host rids the test of global functions that earlier scripts may have left
        // behind, which would otherwise take or give settings.
        VxScriptController::destroyInstance();
        host = VxScriptController::getInstance();
        // The lookup captures this fixture and gives null for an unknown id. The host must
        // therefore not outlive the fixture, which is why TearDown destroys it.
        host->setComponentModelLookup([this](uint32_t id) -> std::shared_ptr<VxComponentScriptSource> {
            auto found = models.find(id);
            return found != models.end() ? found->second : nullptr;
        });
    }
    void TearDown() override
    {
        // The components were made by the host, so they go before it does.
        components.clear();
        VxScriptController::destroyInstance();
        VxSettingsFixture::TearDown();
    }

public:
    // Makes and runs a component script. The result may be null, and it stays owned by components,
    // so it is valid until that is cleared. This part of the class is public because the tables of
    // lambdas reach it through a reference to this base class, where protected members would be
    // out of reach.
    VxComponentScript* makeComponent(const std::string& name, const std::string& script)
    {
        auto model = std::make_shared<ScriptComponentModel>(name);
        model->setSelfReference(model);
        FakeScriptModel& source = *model;
        // Models are never taken out of the map during a test, so its size gives a new id each
        // time: 2000, 2001 and so on.
        source.id = 2000 + static_cast<uint32_t>(models.size());
        source.script = script;
        source.name = name;
        source.owningName = "Counter";
        // The model is entered before the script is made, so that the lookup already finds it
        // while the script's top-level code runs.
        models[source.id] = model;
        std::unique_ptr<VxComponentScript> component(host->createComponentScript(model));
        if (component) {
            component->setModel(model);
        }
        components.push_back(std::move(component));
        return components.back().get();
    }

    // A script expression's value as text.
    std::string text(const std::string& expression)
    {
        // The value is passed through a global variable, and String() makes it text whatever its
        // type. If the expression fails, an older value may still be there, and this check tells
        // of it.
        EXPECT_TRUE(host->evaluate("globalThis.seen = String(" + expression + ");")) << expression;
        JSContext* cx = host->context();
        // The realm has to be entered before the global's properties are touched, and the rooted
        // handles keep the values valid should the engine collect garbage meanwhile.
        JSAutoRealm realm(cx, host->global());
        JS::RootedObject global(cx, host->global());
        JS::RootedValue value(cx);
        if (!JS_GetProperty(cx, global, "seen", &value) || !value.isString()) {
            return "(none)";
        }
        JS::RootedString string(cx, value.toString());
        JS::UniqueChars bytes = JS_EncodeStringToUTF8(cx, string);
        return bytes ? bytes.get() : "(none)";
    }

    // The program's start with `stored` kept for the scripts: a load, a
    // fresh controller and the load at the end of loading, before any game
    // script has run; then saves are taken. Returns its log.
    std::string startWith(const std::string& stored)
    {
        store()->setStringForKey("SettingsJS", stored);
        const std::string logged = captureLog([] {
            // Loading twice with a new controller in between shows that the waiting text is set up
            // again by the second load; it also explains why tests expect the loading line twice.
            VxPSettingsController::getInstance()->load();
            VxPSettingsController::destroyInstance();
            VxPSettingsController::getInstance()->load();
        });
        // Set only after the loads, as in the program, so that saves are accepted from here on.
        progressLoaded = true;
        return logged;
    }

    VxScriptController* host = nullptr;
    std::map<uint32_t, std::shared_ptr<FakeScriptModel>> models;
    std::vector<std::unique_ptr<VxComponentScript>> components;
};

// The saving script of the game: its settings are the global count; every
// call of the three functions is noted in `calls`.
const char* const kSaver = "globalThis.calls = [];\n"
                           "globalThis.count = 0;\n"
                           "globalThis.SettingsToJSON = function () { return JSON.stringify({count: count}); };\n"
                           "globalThis.ResetSettings = function () { calls.push('ResetSettings'); count = 0; };\n";
// The script that takes the stored settings back, with functions of its own.
const char* const kKeeper = "globalThis.JSONToSettings = function (text) {\n"
                            "    calls.push('JSONToSettings ' + text);\n"
                            "    count = JSON.parse(text).count;\n"
                            "};\n"
                            "function init() { calls.push('init'); }\n"
                            "function start() { calls.push('start'); }\n";

} // namespace

TEST_F(VxScriptSettingsTest, TheStoredTextWaitsForTheFirstScriptThatDefinesJSONToSettings)
{
    std::string logged = startWith("{\"count\":2}");
    EXPECT_EQ(countLines(logged, "loading JS Settings: {\"count\":2}"), 2u) << logged;
    EXPECT_EQ(countLines(logged, "W:") + countLines(logged, "E:"), 0u) << logged;

    // Scripts that define no "JSONToSettings" (one that saves included) do
    // not take it, and saves leave it stored.
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    // Saver has to come before Keeper, whose functions use the globals calls and count that are
    // set up here.
    makeComponent("Saver", kSaver);
    // Saver could already answer with a count of 0. Storing that would lose the 2 that no script
    // has received, so save leaves the text alone.
    logged = captureLog([&] { settings->save(); });
    EXPECT_EQ(store()->getStringForKey("SettingsJS"), "{\"count\":2}");
    EXPECT_EQ(countLines(logged, "save: "), 0u) << logged;
    EXPECT_EQ(countLines(logged, "[VxPSettingsController] - JS Settings stay as stored: no script has taken them yet"),
              1u)
        << logged;

    // The script that defines it gets it once its top-level code has run,
    // before any of its functions; the scripts made after do not get it again.
    logged = captureLog([&] {
        VxComponentScript* keeper = makeComponent("Keeper", kKeeper);
        ASSERT_NE(keeper, nullptr);
        // Checked before init is called: making the component ran its top-level code, which
        // defined the function, and handed over the text straight after.
        EXPECT_EQ(text("calls.join()"), "JSONToSettings {\"count\":2}");
        keeper->init();
        keeper->start();
        // Defines the function anew, but the text is no longer waiting, so the list of calls must
        // not grow.
        makeComponent("Other", kKeeper);
    });
    EXPECT_EQ(text("calls.join()"), "JSONToSettings {\"count\":2},init,start");
    EXPECT_EQ(countLines(logged, "[VxPSettingsController] - JS Settings handed to JSONToSettings: {\"count\":2}"), 1u)
        << logged;
    EXPECT_EQ(countLines(logged, "W:") + countLines(logged, "E:"), 0u) << logged;

    // From now on saves store what the scripts give.
    ASSERT_TRUE(host->evaluate("count += 1;"));
    settings->save();
    EXPECT_EQ(store()->getStringForKey("SettingsJS"), "{\"count\":3}");
}

TEST_F(VxScriptSettingsTest, NothingIsOverwrittenThatTheScriptsWereNotHanded)
{
    const struct {
        const char* what;
        std::function<void(VxScriptSettingsTest&, VxPSettingsController&)> then;
        const char* stored;
        const char* calls;
    } rows[] = {
        {"the program ends before a script defined the function",
         [](VxScriptSettingsTest&, VxPSettingsController& settings) { settings.saveAtExit(); }, "{\"count\":2}", ""},
        {"the player resets the progress: the scripts start afresh and get nothing later",
         [](VxScriptSettingsTest& test, VxPSettingsController& settings) {
             // The reset gives up the waiting text and calls ResetSettings. Keeper, made later,
             // gets nothing, and the save may now store the scripts' count of 0.
             settings.resetProgress();
             test.makeComponent("Keeper", kKeeper);
             settings.save();
         },
         "{\"count\":0}", "ResetSettings"},
        {"the window comes back with the function defined: the load hands it at once",
         [](VxScriptSettingsTest& test, VxPSettingsController& settings) {
             test.makeComponent("Keeper", kKeeper);
             // Clears the note of the first hand-over and picks a count other than the stored 2,
             // so that what is left in calls comes from the load below.
             ASSERT_TRUE(test.host->evaluate("calls.length = 0; count = 5;"));
             settings.save();
             settings.load();
             test.makeComponent("Other", kKeeper);
         },
         "{\"count\":5}", "JSONToSettings {\"count\":5}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        startWith("{\"count\":2}");
        makeComponent("Saver", kSaver);
        row.then(*this, *VxPSettingsController::getInstance());
        EXPECT_EQ(store()->getStringForKey("SettingsJS"), row.stored);
        EXPECT_EQ(text("calls.join()"), row.calls);
        components.clear();
        restart();
    }
}

TEST_F(VxScriptSettingsTest, HandingTheTextOverIsWatchedAsEveryCallIntoTheScripts)
{
    // Keeps the endless script short. The limit also appears in the expected line, where 200 ms
    // are written as 0.2 s.
    host->setTimeLimit(std::chrono::milliseconds(200));
    const struct {
        const char* what;
        const char* function;
        const char* line;
    } rows[] = {
        {"one that never returns is cut at the time limit, naming its script", "function (text) { for (;;) {} }",
         "E: script timed out after 0.2 s [asset: Counter, component: Keeper, function: JSONToSettings]"},
        {"one that throws is told with its script's line", "function (text) {\n    throw new Error('no');\n}",
         "JS Error [asset: Counter, component: Keeper, line: 2] - Error: no"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        startWith("{\"count\":2}");
        std::string logged = captureLog([&] {
            VxComponentScript* keeper = makeComponent(
                "Keeper", std::string("globalThis.JSONToSettings = ") + row.function + ";\nvar started = false;\n" +
                              "function start() { globalThis.started = true; }\n");
            // The component is made, and goes on with its functions.
            ASSERT_NE(keeper, nullptr);
            keeper->start();
        });
        EXPECT_EQ(countLines(logged, row.line), 1u) << logged;
        EXPECT_EQ(countLines(logged, "E: [VxPSettingsController] error Loading JS"), 1u) << logged;
        // start ran although the hand-over before it failed, so a script that refuses its settings
        // still works as a component.
        EXPECT_EQ(text("globalThis.started"), "true");
        // Handed over, though refused: it is not handed again.
        logged = captureLog([&] { makeComponent("Other", "globalThis.JSONToSettings = function () {};"); });
        EXPECT_EQ(countLines(logged, "JS Settings handed"), 0u) << logged;
        components.clear();
        restart();
        // Globals outlive the component that defined them. A JSONToSettings left here would be
        // given the next row's text by the loads in startWith, before that row's Keeper exists.
        ASSERT_TRUE(host->evaluate("delete globalThis.JSONToSettings; delete globalThis.started;"));
    }
}

TEST_F(VxPSettingsControllerTest, AMissingRecordLosesOnlyItselfAndAHugeCountCostsNothing)
{
    using Inventory = std::map<std::uint32_t, std::int32_t>;
    // The first row has a gap at record 1, the second a huge count and no record 0, and the third
    // a record 2 that lies beyond its count of 2 and must not be read.
    const struct {
        int count;
        std::vector<int> stored;
        Inventory expected;
    } rows[] = {
        {3, {0, 2}, {{100, 1}, {102, 3}}},
        {2147483647, {1, 2}, {{101, 2}, {102, 3}}},
        {2, {0, 2}, {{100, 1}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        // The rows rely on starting without each other's records: a record 1 left from the second
        // row would show up in the third. Nothing is flushed here, so the values live only in
        // memory.
        VxPSettingsController* settings = restart();
        store()->setIntegerForKey("VXP_Inventory_count", row.count);
        for (int i : row.stored) {
            // Record i holds power-up 100 + i with i + 1 units, so record 2 is "102:3" and each
            // expected entry can be traced to its record.
            store()->setStringForKey("VXP_Inventory_" + std::to_string(i),
                                     std::to_string(100 + i) + ":" + std::to_string(i + 1));
        }
        settings->load();
        EXPECT_EQ(settings->inventory(), row.expected);
    }
}
