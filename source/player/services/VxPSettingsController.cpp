/*
 * Moves the player's progress between memory and the engine's key-value store: restoreStart() sets
 * the starting values, load() lays the stored ones over them, and write() stores the result.
 * Refills, inventory and characters are kept as a count plus one numbered text record per entry;
 * scores, lock states and checkpoints are one text each. A timer turns finished refills into
 * inventory once a second. The game scripts keep a text of their own through "SettingsToJSON" and
 * "JSONToSettings", and a loaded text that no script has taken yet waits in
 * m_waitingScriptSettings.
 */
#include "player/services/VxPSettingsController.h"

#include "core/VxLog.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxPlayerHooks.h"
#include "core/VxSharedContainers.h"
#include "core/VxTextNumber.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/UserDefault.h"
#include "models/buttons/VxModelObjectButtonPowerup.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/screens/VxModelScreen.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/services/VxSavedText.h"
#include "player/services/VxScoreTable.h"
#include "script/VxScriptController.h"

#include <js/CallAndConstruct.h>
#include <js/String.h>
#include <jsapi.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// The models below the player reach the saved settings through these hooks.
[[maybe_unused]] const bool s_hooksInstalled = [] {
    VxPlayerHooks& hooks = VxPlayerHooks::instance();
    // The unlock is stored at once instead of waiting for the next save, though write() still
    // refuses until progressLoaded is set.
    hooks.unlockCharacterAndSaveHook = [](std::uint32_t position) {
        VxPSettingsController* settings = VxPSettingsController::getInstance();
        settings->unlockCharacter(position);
        settings->save();
    };
    hooks.isRemoveAdsPurchasedHook = [] { return VxPSettingsController::getInstance()->isRemoveAdsPurchased(); };
    return true;
}();

} // namespace

// While this is false, write() returns before touching the store, so starting values cannot
// replace stored progress. load() itself leaves the flag as it is.
bool progressLoaded = false;

namespace {

// The script hook below tests this pointer directly instead of calling getInstance(), so that a
// running script does not create the controller.
VxPSettingsController* s_instance = nullptr;

// The scripts' stored text waits for the first script that defines
// "JSONToSettings"; a script may have, once its top-level code has run.
[[maybe_unused]] const bool s_scriptRunHookInstalled = [] {
    VxScriptController::setComponentScriptRunHook([](VxScriptController&) {
        if (s_instance != nullptr) {
            s_instance->handWaitingScriptSettings();
        }
    });
    return true;
}();

// Empty unless setWallClock() has given a clock; now() then falls back to the system time in
// seconds.
VxPSettingsController::WallClock s_wallClock;

// The scripts' "JSONToSettings" failed on the stored text.
const char* const kScriptsRefusedLine =
    "E: [VxPSettingsController] error Loading JS: the scripts did not take the stored \"SettingsJS\"";

// These names are part of the saved format: after a change of spelling, the value in an existing
// save is no longer found. The ones with "%d" are completed by recordKey() with the record's
// number.
const char* const kVersionKey = "ZK_Version";
const char* const kScoresKey = "VXP_Scores";
const char* const kLockStatesKey = "VXP_LockStates";
const char* const kCheckpointsKey = "PVX_Checkpoints";
const char* const kRefillCountKey = "VXP_RefillPowerup_count";
const char* const kRefillKey = "VXP_RefillPowerup_%d";
const char* const kInventoryCountKey = "VXP_Inventory_count";
const char* const kInventoryKey = "VXP_Inventory_%d";
const char* const kCharacterCountKey = "VXP_Characters_count";
const char* const kCharacterKey = "VXP_Character_%d";
const char* const kSelectedCharacterKey = "VXP_selectedCharacter";
const char* const kRemoveAdsKey = "VXP_removeAds";
const char* const kFullscreenKey = "VXP_fullscreen";
const char* const kMuteEffectsKey = "VXP_muteEffectsSound";
const char* const kMuteBackgroundKey = "VXP_muteBackgroundSound";
const char* const kScriptSettingsKey = "SettingsJS";
const char* const kScreenPlayedPrefix = "ScreenPlayed-";
// The name of the scheduled timer, not a key of the store.
const char* const kRefillTimerKey = "updateRefills";

std::string recordKey(const char* format, int index)
{
    // The longest prefix used here has 18 characters and an int prints in at most 11, so the key
    // and its terminator fit.
    char key[48];
    std::snprintf(key, sizeof key, format, index);
    return key;
}

// The record's fields between ":"; empty when it has fewer than `count`
// fields or one of them is empty (such a record is skipped).
std::vector<std::string> recordFields(const std::string& text, std::size_t count)
{
    // With a count of 2, "7:3" gives "7" and "3", and so does "7:3:9", because fields past the
    // count are not looked at. "7" alone and "7:" give an empty list.
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (fields.size() < count) {
        const std::string::size_type end = text.find(':', start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (fields.back().empty()) {
            return {};
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    if (fields.size() < count) {
        return {};
    }
    return fields;
}

// Leading digits of a 64-bit number, saturated; 0 when there are none.
std::int64_t longNumberFromText(const std::string& text)
{
    return static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

std::int64_t saturatedSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    // Signed overflow is undefined in C++, and start times read from the store can hold any value.
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which
    // limit to return.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::int64_t saturatedDifference(std::int64_t a, std::int64_t b)
{
    std::int64_t difference = 0;
    // Here the direction is reversed: taking away a negative b can only overflow upwards, so 5
    // minus the lowest 64-bit value gives the highest one.
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return difference;
}

std::int32_t saturatedInt(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// A float truncated toward zero into the signed 32-bit range.
std::int32_t truncatedInt(float value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // The largest 32-bit integer has no exact float, so the test uses 2147483648, the next float
    // above the range, with >=. Converting a float outside the range would be undefined.
    if (value >= 2147483648.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

// Whether a screen model holds the model among its objects.
bool isOnAScreen(const std::shared_ptr<VxModel>& model)
{
    for (const std::shared_ptr<VxModelScreen>& screen :
         VxModelController::getInstance()->getModelsOfClass<VxModelScreen>()) {
        // Only direct children are compared, so an object nested inside another one does not count
        // as being on the screen.
        const VxModelList& objects = screen->children();
        if (std::find(objects.begin(), objects.end(), model) != objects.end()) {
            return true;
        }
    }
    return false;
}

// Hands each stored record (key, text) of a numbered set to `read`, from 0
// up to the count. A missing record is skipped (a damaged one loses only
// itself); the count is not trusted beyond the keys the store holds, so a
// huge count costs no more than the store's size. A negative count reads
// nothing.
// The most records of one numbered set, and the most lock states, a store
// may hold: a count or a list beyond them is clamped (logged once per key).
constexpr int kMaxStoredRecords = 65536;

template <typename Read>
void readRecords(engine::UserDefault* store, const char* countKey, const char* keyFormat, Read read)
{
    int count = store->getIntegerForKey(countKey);
    if (count > kMaxStoredRecords) {
        log("[VxPSettingsController] %s: %d is out of range; at most %d records are read", countKey, count,
            kMaxStoredRecords);
        count = kMaxStoredRecords;
    }
    // Every record has a key of its own, so a true count cannot exceed the number of keys in the
    // store. A count of 1000 in a store of 40 keys tries 40 records.
    const std::int64_t limit = std::min<std::int64_t>(count, static_cast<std::int64_t>(store->keyCount()));
    for (std::int64_t i = 0; i < limit; ++i) {
        const std::string key = recordKey(keyFormat, static_cast<int>(i));
        const std::string text = store->getStringForKey(key);
        if (text.empty()) {
            continue;
        }
        read(key, text);
    }
}

std::string screenPlayedKey(const std::string& screenName)
{
    // Spaces become underscores, so "Level 1" is counted under "ScreenPlayed-Level_1" and shares
    // that counter with a screen named "Level_1".
    std::string name = screenName;
    std::replace(name.begin(), name.end(), ' ', '_');
    return kScreenPlayedPrefix + name;
}

} // namespace

VxPSettingsController* VxPSettingsController::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new VxPSettingsController();
    }
    return s_instance;
}

void VxPSettingsController::destroyInstance()
{
    VxPSettingsController* instance = s_instance;
    // Cleared before the delete, so that the script hook finds no controller while this one is
    // being destroyed.
    s_instance = nullptr;
    delete instance;
}

void VxPSettingsController::installInstance(VxPSettingsController* instance)
{
    // The installed object is owned from here on and deleted by destroyInstance(). Without the
    // comparison, installing the present instance again would delete the very object being
    // installed. Null removes the instance, and getInstance() then builds a new one.
    if (instance != s_instance) {
        destroyInstance();
        s_instance = instance;
    }
}

void VxPSettingsController::setWallClock(WallClock clock)
{
    s_wallClock = std::move(clock);
}

VxPSettingsController::VxPSettingsController()
{
    // Runs updateRefills() once a second. The callback captures this, so the destructor has to
    // unschedule it before the object goes.
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { updateRefills(); }, this, 1.0f, false,
                                                              kRefillTimerKey);
    log("settings controller create");
    // No game script has run yet: a "ResetSettings" not found is no news.
    restoreStart(false, true);
}

VxPSettingsController::~VxPSettingsController()
{
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    // Needed when the controller is deleted directly; destroyInstance() has already cleared the
    // pointer by this point.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

std::int64_t VxPSettingsController::now() const
{
    return s_wallClock ? s_wallClock() : static_cast<std::int64_t>(std::time(nullptr));
}

// --- Characters ---------------------------------------------------------

bool VxPSettingsController::isCharacterUnlocked(std::uint32_t position)
{
    // A stored answer wins over the character's model. Otherwise the position is an index into the
    // character list, and the answer found is kept in the map, where write() picks it up; a
    // position past the end is kept as locked.
    const auto stored = m_characterUnlocked.find(position);
    if (stored != m_characterUnlocked.end()) {
        return stored->second;
    }
    const std::vector<std::shared_ptr<VxModelAssetCharacter>> characters =
        VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>();
    const bool unlocked = position < characters.size() && characters[position]->purchaseMethod() == "kFree";
    m_characterUnlocked[position] = unlocked;
    return unlocked;
}

void VxPSettingsController::unlockCharacter(std::uint32_t position)
{
    m_characterUnlocked[position] = true;
}

// --- Power-ups ----------------------------------------------------------

std::int32_t VxPSettingsController::inventoryCount(const std::shared_ptr<VxModelAssetPowerup>& powerup)
{
    // Looking up an unknown power-up adds it with a count of 0, and that entry is saved with the
    // others.
    return powerup ? m_inventory[powerup->id()] : 0;
}

void VxPSettingsController::setInventoryCount(const std::shared_ptr<VxModelAssetPowerup>& powerup, std::int32_t count)
{
    if (powerup) {
        m_inventory[powerup->id()] = count;
    }
}

void VxPSettingsController::startRefill(std::uint32_t powerupId, std::int32_t minutes, std::int32_t maximum)
{
    // One refill runs per power-up; a second request does not restart its clock or change its
    // maximum.
    if (m_refills.count(powerupId) != 0) {
        return;
    }
    const std::int32_t count = m_inventory[powerupId];
    if (maximum <= count) {
        return;
    }
    // The product is formed in 64 bits and then clamped: 40000000 minutes are 2400000000 seconds,
    // which is held at 2147483647.
    m_refills[powerupId] =
        VxPowerupRefill{now(), saturatedInt(static_cast<std::int64_t>(minutes) * 60), powerupId, maximum};
}

std::int64_t VxPSettingsController::refillTimeLeft(std::uint32_t powerupId) const
{
    const auto refill = m_refills.find(powerupId);
    if (refill == m_refills.end()) {
        return 0;
    }
    // A refill started at 1000 with an interval of 300 has 200 seconds left at 1100. Once overdue
    // the result is negative, -50 at 1350, until updateRefills() has dealt with it.
    return saturatedDifference(saturatedSum(refill->second.startTime, refill->second.interval), now());
}

void VxPSettingsController::updateRefills()
{
    const std::int64_t time = now();
    // The finished ids are gathered first, because the second loop erases and inserts entries of
    // m_refills, which must not happen while that map is being walked.
    std::vector<std::uint32_t> refilled;
    for (const auto& [id, refill] : m_refills) {
        // A finished refill gives one unit, however long ago it ended: started at 1000 with an
        // interval of 300 and seen at 2000, it adds 1, and the next one starts from the present
        // time.
        if (saturatedDifference(time, refill.startTime) >= refill.interval) {
            std::int32_t& count = m_inventory[id];
            if (count < INT32_MAX) {
                ++count;
            }
            refilled.push_back(id);
        }
    }
    for (std::uint32_t id : refilled) {
        // Copied before the erase, since the values are needed afterwards. The erase has to come
        // before startRefill(), which does nothing while the power-up still has an entry.
        const VxPowerupRefill refill = m_refills[id];
        m_refills.erase(id);
        if (m_inventory[id] < refill.maxCount) {
            // startRefill() takes minutes and stores seconds, so the interval is divided back: 300
            // becomes 5.
            startRefill(id, refill.interval / 60, refill.maxCount);
        }
    }
}

void VxPSettingsController::loadInventoryMap()
{
    log("[VxPSettingsController] - loadInventoryMap");
    VxModelController* store = VxModelController::getInstance();
    for (const std::shared_ptr<VxModelObjectButtonPowerup>& button :
         store->getModelsOfClass<VxModelObjectButtonPowerup>()) {
        if (!isOnAScreen(button)) {
            continue;
        }
        const float maxRefill = button->maxRefill();
        // Written as a negated test so that a NaN is skipped along with zero and negative amounts.
        if (!(maxRefill > 0.0f)) {
            continue;
        }
        if (std::shared_ptr<VxModelAssetPowerup> powerup =
                store->getModelAs<VxModelAssetPowerup>(button->powerupAssetId())) {
            // Assigned rather than added: when several buttons offer the same power-up, the last
            // one in the store's order sets the amount.
            m_inventory[powerup->id()] = truncatedInt(maxRefill);
        }
    }
}

// --- Whole progress -----------------------------------------------------

void VxPSettingsController::reset(bool removeFile)
{
    restoreStart(removeFile, false);
}

void VxPSettingsController::restoreStart(bool removeFile, bool quiet)
{
    // The first character is unlocked whatever its purchase method says, which is why the loop
    // below starts at 1.
    m_characterUnlocked[0] = true;
    const std::vector<std::shared_ptr<VxModelAssetCharacter>> characters =
        VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>();
    for (std::size_t i = 1; i < characters.size(); ++i) {
        m_characterUnlocked[static_cast<std::uint32_t>(i)] = characters[i]->purchaseMethod() == "kFree";
    }
    m_selectedCharacter = 0;
    m_refills.clear();
    m_inventory.clear();
    loadInventoryMap();
    // The scripts start afresh: what an earlier start stored for them is
    // not theirs any more.
    m_waitingScriptSettings.reset();
    // Asking first keeps a reset from starting the script host merely to call "ResetSettings".
    if (VxScriptController::hasInstance()) {
        callResetSettings(quiet);
    }
    if (removeFile) {
        // The shared store is dropped along with its file. write() fetches the store anew each
        // time, so it does not hold a pointer from before the purge.
        engine::UserDefault::deleteXMLFile();
        engine::UserDefault::purgeSharedUserDefault();
    }
}

void VxPSettingsController::resetProgress()
{
    scoreTable.clear();
    checkpointTable.clear();
    unlockFlags.clear();
    // Listeners are told as soon as the flags are empty, before the characters and the inventory
    // are reset.
    notifyLockStateListeners();
    // This deletes the store's file, and save() then writes a new one if progressLoaded is set.
    // The screen counters live only in the store and go with it, while the remove-ads, fullscreen
    // and mute settings are still in memory and are written back.
    reset(true);
    save();
}

void VxPSettingsController::load()
{
    // The starting amounts go in first and readInventory() then overwrites them, so a power-up
    // without a stored record keeps the amount from its button.
    loadInventoryMap();
    log("[VxPSettingsController] - load");
    engine::UserDefault* store = engine::UserDefault::getInstance();
    readScores(store->getStringForKey(kScoresKey), store->getStringForKey(kVersionKey));
    readLockStates(store->getStringForKey(kLockStatesKey));
    readCheckpoints(store->getStringForKey(kCheckpointsKey));
    readRefills(store);
    readInventory(store);
    readCharacters(store);
    // Taken as stored, without a range check. Whoever uses it as an index has to test it against
    // the character list, as selectedCharacterGameOverDelay() does.
    m_selectedCharacter = store->getIntegerForKey(kSelectedCharacterKey);
    m_removeAdsPurchased = store->getBoolForKey(kRemoveAdsKey);
    m_fullscreen = store->getBoolForKey(kFullscreenKey);
    muteEffectsSound = store->getBoolForKey(kMuteEffectsKey);
    muteBackgroundSound = store->getBoolForKey(kMuteBackgroundKey);
    const std::string scriptSettings = store->getStringForKey(kScriptSettingsKey);
    m_waitingScriptSettings.reset();
    // Nothing stored (a first start) is nothing wrong: no line.
    if (!scriptSettings.empty()) {
        log("loading JS Settings: %s", scriptSettings.c_str());
        // Only a text that found no function to take it is kept for later. A refused one is not
        // offered again, and a later save may replace it in the store.
        switch (loadScriptSettings(scriptSettings)) {
        case Handover::kTaken:
            break;
        case Handover::kRefused:
            log("%s", kScriptsRefusedLine);
            break;
        case Handover::kNotThere:
            // As the program starts no game script has run yet.
            m_waitingScriptSettings = scriptSettings;
            log("[VxPSettingsController] - JS Settings wait for a script that defines JSONToSettings");
            break;
        }
    }
    log("[VxPSettingsController] - load complete");
}

void VxPSettingsController::handWaitingScriptSettings()
{
    // The flag stops a second handover from starting inside the first, should "JSONToSettings"
    // itself cause another component script to run.
    if (!m_waitingScriptSettings || m_handingOver) {
        return;
    }
    // Saves made meanwhile (a System.save() of the function itself) still
    // leave the stored text.
    m_handingOver = true;
    // A copy, because the called script may lead to a reset that empties m_waitingScriptSettings
    // while the text is still in use.
    const std::string text = *m_waitingScriptSettings;
    const Handover handover = loadScriptSettings(text);
    m_handingOver = false;
    // The text goes on waiting, and the next component script that has run brings another try.
    if (handover == Handover::kNotThere) {
        return;
    }
    m_waitingScriptSettings.reset();
    log("[VxPSettingsController] - JS Settings handed to JSONToSettings: %s", text.c_str());
    if (handover == Handover::kRefused) {
        log("%s", kScriptsRefusedLine);
    }
}

void VxPSettingsController::readRefills(engine::UserDefault* store)
{
    readRecords(store, kRefillCountKey, kRefillKey, [this](const std::string&, const std::string& text) {
        log("REFILL value: %s", text.c_str());
        const std::vector<std::string> fields = recordFields(text, 4);
        if (!fields.empty()) {
            const std::uint32_t id = unsignedNumberFromText(fields[0]);
            // The record holds id, maximum, interval and start time, while the struct wants the
            // start time first. "7:5:300:1000" refills power-up 7 up to 5 units, the next one due
            // 300 seconds after time 1000.
            m_refills[id] = VxPowerupRefill{longNumberFromText(fields[3]), signedNumberFromText(fields[2]), id,
                                            signedNumberFromText(fields[1])};
        }
    });
}

void VxPSettingsController::readInventory(engine::UserDefault* store)
{
    log("invenotory count: %d", store->getIntegerForKey(kInventoryCountKey));
    readRecords(store, kInventoryCountKey, kInventoryKey, [this](const std::string& key, const std::string& text) {
        log("load invenotory: %s = %s", key.c_str(), text.c_str());
        const std::vector<std::string> fields = recordFields(text, 2);
        if (!fields.empty()) {
            // "7:3" sets power-up 7 to 3, replacing the starting amount that loadInventoryMap()
            // gave it.
            m_inventory[unsignedNumberFromText(fields[0])] = signedNumberFromText(fields[1]);
        }
    });
}

void VxPSettingsController::readCharacters(engine::UserDefault* store)
{
    log("characters count: %d", store->getIntegerForKey(kCharacterCountKey));
    readRecords(store, kCharacterCountKey, kCharacterKey, [this](const std::string& key, const std::string& text) {
        log("load character: %s = %s", key.c_str(), text.c_str());
        const std::vector<std::string> fields = recordFields(text, 2);
        if (!fields.empty()) {
            // Only the number 1 unlocks: "2:1" unlocks position 2, while "2:0" or "2:5" locks it,
            // even if the character is free.
            m_characterUnlocked[unsignedNumberFromText(fields[0])] = signedNumberFromText(fields[1]) == 1;
        }
    });
}

void VxPSettingsController::save()
{
    write(false);
}

void VxPSettingsController::saveAtExit()
{
    write(true);
}

void VxPSettingsController::write(bool atExit)
{
    if (!progressLoaded) {
        log("[VxPSettingsController] - save while not loaded  = reset - issue prevented");
        return;
    }
    log("[VxPSettingsController] - save");
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(kVersionKey, VxModelGeneralSettings::shared()->zkVersion());
    store->setStringForKey(kScoresKey, writeScores());
    store->setStringForKey(kLockStatesKey, writeLockStates());
    store->setStringForKey(kCheckpointsKey, writeCheckpoints());

    // Records are numbered from 0 without gaps, and the count is stored after them. When a set
    // shrinks from five records to three, numbers 3 and 4 stay in the store, but the count keeps
    // readRecords() from reaching them.
    int number = 0;
    for (const auto& [id, refill] : m_refills) {
        char text[96];
        // The order of the fields has to match readRefills(). The longest record has 55
        // characters: 10, 11, 11 and 20 for the numbers, plus three colons.
        std::snprintf(text, sizeof text, "%u:%d:%d:%lld", refill.powerupId, refill.maxCount, refill.interval,
                      static_cast<long long>(refill.startTime));
        store->setStringForKey(recordKey(kRefillKey, number++), text);
    }
    store->setIntegerForKey(kRefillCountKey, number);
    number = 0;
    for (const auto& [id, count] : m_inventory) {
        char text[48];
        std::snprintf(text, sizeof text, "%u:%d", id, count);
        store->setStringForKey(recordKey(kInventoryKey, number++), text);
    }
    store->setIntegerForKey(kInventoryCountKey, number);
    number = 0;
    for (const auto& [position, unlocked] : m_characterUnlocked) {
        char text[48];
        std::snprintf(text, sizeof text, "%u:%d", position, unlocked ? 1 : 0);
        store->setStringForKey(recordKey(kCharacterKey, number++), text);
    }
    store->setIntegerForKey(kCharacterCountKey, number);

    store->setIntegerForKey(kSelectedCharacterKey, m_selectedCharacter);
    store->setBoolForKey(kRemoveAdsKey, m_removeAdsPurchased);
    store->setBoolForKey(kFullscreenKey, m_fullscreen);
    store->setBoolForKey(kMuteEffectsKey, muteEffectsSound);
    store->setBoolForKey(kMuteBackgroundKey, muteBackgroundSound);
    // Runs before the flush, so the scripts' text goes out together with the rest.
    saveScriptSettings(store, atExit);
    store->flush();
    log("[VxPSettingsController] - save complete");
}

// --- The game script's settings -----------------------------------------

VxPSettingsController::Handover VxPSettingsController::loadScriptSettings(const std::string& text) const
{
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    JS::RootedObject global(cx, host->global());
    if (cx == nullptr || !global) {
        return Handover::kRefused;
    }
    // The global's realm has to be entered before a string is made or a function called in it; it
    // is left again when this object goes out of scope.
    JSAutoRealm realm(cx, global);
    JS::RootedValue argument(cx);
    JSString* string = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size()));
    // Making the string can fail, for example on text that is not valid UTF-8. Reporting the
    // exception keeps it from staying pending into the next script call.
    if (string == nullptr) {
        host->reportPendingException();
        return Handover::kRefused;
    }
    // From here the rooted value protects the string from the garbage collector, which does not
    // know the raw pointer.
    argument.setString(string);
    // Tells a function that is not defined yet, for which the text can wait, from one that was
    // called and failed.
    bool missing = false;
    if (host->callFunction(global, "JSONToSettings", JS::HandleValueArray(argument), true, &missing)) {
        return Handover::kTaken;
    }
    // A call the program's end kept from being made, or cut short, handed
    // nothing over.
    return missing || engine::Application::stopRequested() ? Handover::kNotThere : Handover::kRefused;
}

void VxPSettingsController::saveScriptSettings(engine::UserDefault* store, bool atExit) const
{
    // What the scripts would give now is not what an earlier start stored
    // for them, which they have not been handed yet.
    if (m_waitingScriptSettings) {
        log("[VxPSettingsController] - JS Settings stay as stored: no script has taken them yet");
        return;
    }
    // At exit no script host is started: without one no script has run,
    // and the stored text stays.
    if (atExit && !VxScriptController::hasInstance()) {
        return;
    }
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    JS::RootedObject global(cx, host->global());
    if (cx != nullptr && global) {
        JSAutoRealm realm(cx, global);
        JS::RootedValue result(cx);
        {
            // The limit applies to the exit call alone: the optional stays empty for an ordinary
            // save, and the block ends the limit as soon as the call is over.
            std::optional<VxScriptController::ExitCalls> exitCalls;
            if (atExit) {
                exitCalls.emplace(*host, kExitScriptLimit);
            }
            host->callFunctionWithResult(global, "SettingsToJSON", JS::HandleValueArray::empty(), &result, false);
            // The host has logged the time-out: the stored text stays.
            if (exitCalls && exitCalls->timedOut()) {
                return;
            }
        }
        // Anything but a string, such as the undefined left when there is no "SettingsToJSON",
        // leaves the stored text as it was.
        if (result.isString()) {
            // Rooted because the encoding may allocate, and so may set off a garbage collection
            // while the string is in use.
            JS::RootedString string(cx, result.toString());
            JS::UniqueChars bytes = JS_EncodeStringToUTF8(cx, string);
            if (bytes) {
                log("save: %s", bytes.get());
                store->setStringForKey(kScriptSettingsKey, bytes.get());
                return;
            }
            // A failed encoding leaves an exception pending, which would otherwise surface in the
            // next script call.
            JS_ClearPendingException(cx);
        }
    }
    log("save JS error");
}

void VxPSettingsController::callResetSettings(bool silent) const
{
    VxScriptController* host = VxScriptController::getInstance();
    JSContext* cx = host->context();
    JS::RootedObject global(cx, host->global());
    if (cx == nullptr || !global) {
        return;
    }
    JSAutoRealm realm(cx, global);
    // silent is true when the constructor resets and false for a later reset().
    host->callFunction(global, "ResetSettings", JS::HandleValueArray::empty(), silent);
}

// --- Screen counters ----------------------------------------------------

std::int32_t VxPSettingsController::screenPlayedCount(const std::string& screenName) const
{
    return engine::UserDefault::getInstance()->getIntegerForKey(screenPlayedKey(screenName));
}

void VxPSettingsController::incrementScreenPlayed(const std::string& screenName)
{
    // The counters have no copy in memory: they are read from the store and flushed at once, so
    // they depend neither on save() nor on progressLoaded.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string key = screenPlayedKey(screenName);
    const int count = store->getIntegerForKey(key);
    // Stays at the largest int instead of overflowing.
    store->setIntegerForKey(key, count < INT_MAX ? count + 1 : count);
    store->flush();
}

// --- Lock states --------------------------------------------------------

std::string VxPSettingsController::writeLockStates()
{
    std::string text;
    bool first = true;
    for (const auto& [name, locked] : unlockFlags) {
        if (!first) {
            text += ';';
        }
        first = false;
        text += name;
        // Gives text such as "door:1;gate:0"; any value other than 0 is written as 1.
        text += locked != 0 ? ":1" : ":0";
    }
    return text;
}

void VxPSettingsController::readLockStates(const std::string& text)
{
    unlockFlags.clear();
    if (!text.empty()) {
        for (const std::string& piece : splitAt(text, ';')) {
            // Empty pieces come from doubled or trailing semicolons and carry no name.
            if (piece.empty()) {
                continue;
            }
            if (unlockFlags.size() >= static_cast<std::size_t>(kMaxStoredRecords)) {
                log("[VxPSettingsController] %s: more than %d lock states; the rest are not read", kLockStatesKey,
                    kMaxStoredRecords);
                break;
            }
            const VxSavedEntry entry = savedEntry(piece);
            std::istringstream flagText(entry.values);
            // Stays false when the piece has no value, so such a name is stored as 0.
            bool locked = false;
            flagText >> locked;
            unlockFlags.emplace(entry.name, locked ? 1 : 0);
        }
    }
    // Also runs for an empty text, since clearing the flags has changed them too.
    notifyLockStateListeners();
}

void VxPSettingsController::addLockStateListener(const void* owner, std::function<void()> callback)
{
    // The owner serves only as a tag for removal. An owner whose callback refers to itself has to
    // call removeLockStateListeners() before it is destroyed.
    lockStateListeners.push_back(VxLockStateListener{owner, std::move(callback)});
}

void VxPSettingsController::removeLockStateListeners(const void* owner)
{
    // Removes every listener with this owner, however many it added, and keeps the others in
    // order.
    lockStateListeners.erase(
        std::remove_if(lockStateListeners.begin(), lockStateListeners.end(),
                       [owner](const VxLockStateListener& listener) { return listener.owner == owner; }),
        lockStateListeners.end());
}

void VxPSettingsController::notifyLockStateListeners()
{
    // A callback may add or remove listeners: the list is walked as it was.
    const std::vector<VxLockStateListener> listeners = lockStateListeners;
    // Because of the copy, a listener removed during the walk is still called in this round, and
    // one added during it is first called in the next.
    for (const VxLockStateListener& listener : listeners) {
        if (listener.callback) {
            listener.callback();
        }
    }
}

// --- Checkpoints --------------------------------------------------------

std::string VxPSettingsController::writeCheckpoints()
{
    std::ostringstream out;
    // Fixes the decimal point whatever the program's locale; with a decimal comma, 1.5 would
    // become "1,5" and readCheckpoints() could not read it back.
    out.imbue(std::locale::classic());
    out.precision(8);
    bool first = true;
    for (const auto& [name, record] : checkpointTable) {
        if (!first) {
            out << ';';
        }
        first = false;
        // One entry looks like "cave:10.5 20 0 0 120 7": the character's x and y, the camera's x
        // and y, the distance and the section id. readCheckpoints() relies on this order.
        out << name << ':' << record.characterPosition.x << ' ' << record.characterPosition.y << ' '
            << record.cameraPosition.x << ' ' << record.cameraPosition.y << ' ' << record.distance << ' '
            << record.sectionId;
    }
    return out.str();
}

void VxPSettingsController::readCheckpoints(const std::string& text)
{
    checkpointTable.clear();
    if (text.empty()) {
        return;
    }
    for (const std::string& piece : splitAt(text, ';')) {
        const VxSavedEntry entry = savedEntry(piece);
        // checkpointForWorld() does not look up an empty world name, so an entry without a name
        // could not be used.
        if (entry.name.empty()) {
            continue;
        }
        std::istringstream in(entry.values);
        in.imbue(std::locale::classic());
        VxCameraState record;
        in >> record.characterPosition.x >> record.characterPosition.y >> record.cameraPosition.x >>
            record.cameraPosition.y >> record.distance >> record.sectionId;
        const bool finite = std::isfinite(record.characterPosition.x) && std::isfinite(record.characterPosition.y) &&
                            std::isfinite(record.cameraPosition.x) && std::isfinite(record.cameraPosition.y) &&
                            std::isfinite(record.distance);
        // Fewer than six readable numbers, as in "cave:10.5 20", or a value that is not finite
        // costs only this entry; the following ones are still read.
        if (in.fail() || !finite) {
            continue;
        }
        // When a name occurs twice, the first entry stays, because emplace does not overwrite.
        checkpointTable.emplace(entry.name, record);
    }
}

VxCameraState* VxPSettingsController::checkpointForWorld()
{
    const std::string& world = VxScreenNavigator::getInstance()->worldName();
    if (world.empty()) {
        return nullptr;
    }
    // A world without a checkpoint gets a default record here, which is then saved with the
    // others. The pointer leads into the table and must not be kept across readCheckpoints() or
    // resetProgress(), which clear it.
    return &checkpointTable[world];
}

float selectedCharacterGameOverDelay()
{
    const std::vector<std::shared_ptr<VxModelAssetCharacter>> characters =
        VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>();
    const std::int32_t selected = VxPSettingsController::getInstance()->selectedCharacter();
    // The selection comes unchecked from the store, so an index outside the list falls back to a
    // delay of 1.
    if (selected < 0 || static_cast<std::size_t>(selected) >= characters.size()) {
        return 1.0f;
    }
    const VxModelAssetCharacter& character = *characters[static_cast<std::size_t>(selected)];
    // The longer of the two wins, so the delay does not end before the flash: a flash of 0.5 and a
    // delay of 2 give 2.
    return std::max(character.cameraFlash(), character.gameOverDelay());
}
