#pragma once

#include "core/VxCameraState.h"
#include "engine/base/Ref.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class VxModelAssetPowerup;
namespace engine {
class UserDefault;
}

// Set once, on the main thread, when the game data has finished loading and
// the saved progress has been read again; until then `save` writes nothing,
// so the defaults of a half-loaded game never overwrite the saved progress.
extern bool progressLoaded;

// One running refill timer of a power-up: from startTime (seconds since
// 1970) on, one unit is added every `interval` seconds until the inventory
// holds maxCount.
struct VxPowerupRefill {
    std::int64_t startTime = 0;
    std::int32_t interval = 0;
    std::uint32_t powerupId = 0;
    std::int32_t maxCount = 0;
};

// The keeper of the player's progress and options between runs, and the only
// writer of the saved settings (the engine's user-settings store): unlocked
// and selected characters, power-up inventory and refill timers, options,
// and with them the score, lock-state and checkpoint tables and the text the
// game scripts keep. One instance, made on first use; destroyed and made
// afresh at launch. Main thread only.
class VxPSettingsController : public engine::Ref {
public:
    // Seconds since 1970.
    using WallClock = std::function<std::int64_t()>;

    static VxPSettingsController* getInstance();
    // Deletes the instance, when there is one; the next getInstance makes a
    // fresh one.
    static void destroyInstance();
    // Deletes the instance, when there is one, and puts this one in its
    // place (taking ownership): the tests' way to stand in a controller of
    // their own.
    static void installInstance(VxPSettingsController* instance);
    // The clock of the refill timers; an empty one restores the system's.
    static void setWallClock(WallClock clock);

    ~VxPSettingsController() override;

    // Writes the progress to the store and flushes it; refused, with a log
    // line, while `progressLoaded` is false.
    virtual void save();
    // The save as the program ends: the scripts' settings are asked for
    // although the program is asked to stop, under a short limit of their
    // own (a script that does not answer in time keeps the stored value);
    // without a script host none is started.
    void saveAtExit();
    // How long each call into the scripts at exit may take (the settings
    // they give, a running 3D scene's "onRemove" calls).
    static constexpr std::chrono::milliseconds kExitScriptLimit{2000};
    // Reads every saved value into the controller. The scripts' stored
    // text goes to their "JSONToSettings"; while no script defines it (as
    // the program starts, before any game script has run) the text waits
    // for the first script that does (handWaitingScriptSettings), and saves
    // leave the stored text as it is until then.
    virtual void load();
    // Hands the waiting scripts' text, if any, to "JSONToSettings" once a
    // script defines it: called after each component script's top-level
    // code has run, before any of its functions.
    void handWaitingScriptSettings();
    // The starting state of characters, refills and inventory; with
    // removeFile the store's file is deleted and the store forgotten too.
    // Options and the score, lock-state and checkpoint tables stay. The
    // scripts' text waiting for them is dropped.
    void reset(bool removeFile);
    // Every power-up on some screen gets the "Max Refill" of its button as
    // its count (the last button in the store's order wins).
    void loadInventoryMap();
    // What the interface's reset action does once the player has said yes:
    // empties the score, checkpoint and lock-state tables (telling the
    // lock-state listeners), resets with the file removed, then saves the
    // options in memory into the fresh store.
    void resetProgress();

    // Characters, by position: the index among the character asset models in
    // the model store's order.
    bool isCharacterUnlocked(std::uint32_t position);
    virtual void unlockCharacter(std::uint32_t position);
    // As stored: callers check the range before using it as an index.
    std::int32_t selectedCharacter() const { return m_selectedCharacter; }
    void setSelectedCharacter(std::int32_t position) { m_selectedCharacter = position; }

    // Power-ups, by model id.
    std::int32_t inventoryCount(const std::shared_ptr<VxModelAssetPowerup>& powerup);
    void setInventoryCount(const std::shared_ptr<VxModelAssetPowerup>& powerup, std::int32_t count);
    // Starts refilling the power-up one unit every `minutes` until it holds
    // `maximum`; nothing when a refill of it runs or it holds that many.
    void startRefill(std::uint32_t powerupId, std::int32_t minutes, std::int32_t maximum);
    // Seconds until the next unit of a running refill; 0 when none runs.
    std::int64_t refillTimeLeft(std::uint32_t powerupId) const;
    // The one-second tick: each refill whose period is over adds one unit
    // and starts its next period (none when the maximum is reached).
    void updateRefills();
    const std::map<std::uint32_t, std::int32_t>& inventory() const { return m_inventory; }
    const std::map<std::uint32_t, VxPowerupRefill>& refills() const { return m_refills; }

    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
    bool isRemoveAdsPurchased() const { return m_removeAdsPurchased; }
    void setRemoveAdsPurchased(bool purchased) { m_removeAdsPurchased = purchased; }
    // Whether showing the loading screen and starting the loader took longer
    // than 0.4 s at launch; not saved.
    bool isSlowDevice() const { return m_slowDevice; }
    void setSlowDevice(bool slow) { m_slowDevice = slow; }
    // The language code, from the platform services at launch; not saved.
    const std::string& language() const { return m_language; }
    void setLanguage(const std::string& language) { m_language = language; }

    // Play counters of screens, by name, kept in the store apart from `save`.
    std::int32_t screenPlayedCount(const std::string& screenName) const;
    // Adds one to the counter and writes the store at once.
    void incrementScreenPlayed(const std::string& screenName);

    // The lock-state table (unlockFlags) as text: name, ":", "1" (locked) or
    // "0", entries joined by ";". Reading replaces the table and then calls
    // the listeners, whose references into the table are gone.
    static std::string writeLockStates();
    static void readLockStates(const std::string& text);
    static void addLockStateListener(const void* owner, std::function<void()> callback);
    static void removeLockStateListeners(const void* owner);
    static void notifyLockStateListeners();

    // The checkpoint table as text: world name, ":", the six values of the
    // record separated by blanks, entries joined by ";". A record that does
    // not read as six finite values is dropped.
    static std::string writeCheckpoints();
    static void readCheckpoints(const std::string& text);
    // The record of the world being played, made cleared when missing; null
    // when no world is played.
    static VxCameraState* checkpointForWorld();

    // Read and written directly by the sound controls.
    bool muteEffectsSound = false;
    bool muteBackgroundSound = false;

protected:
    VxPSettingsController();

private:
    std::int64_t now() const;
    void readRefills(engine::UserDefault* store);
    void readInventory(engine::UserDefault* store);
    void readCharacters(engine::UserDefault* store);
    // What became of the stored text offered to the scripts' "JSONToSettings".
    enum class Handover {
        kTaken,
        // No script host, or the call failed (the script host tells why).
        kRefused,
        // No script defines the function yet, or the program ends before
        // they heard it: the text waits.
        kNotThere,
    };
    Handover loadScriptSettings(const std::string& text) const;
    // reset, telling the scripts' "ResetSettings" silently when `quiet` (at
    // construction no game script has run).
    void restoreStart(bool removeFile, bool quiet);
    void write(bool atExit);
    void saveScriptSettings(engine::UserDefault* store, bool atExit) const;
    void callResetSettings(bool silent) const;

    std::map<std::uint32_t, VxPowerupRefill> m_refills;
    std::map<std::uint32_t, std::int32_t> m_inventory;
    // The lock state of each character by position; true means unlocked.
    std::map<std::uint32_t, bool> m_characterUnlocked;
    bool m_removeAdsPurchased = false;
    bool m_slowDevice = false;
    bool m_fullscreen = false;
    std::int32_t m_selectedCharacter = 0;
    std::string m_language = "EN";
    // The stored scripts' text that no script has taken yet: a load found
    // no "JSONToSettings".
    std::optional<std::string> m_waitingScriptSettings;
    // It is being handed to the scripts (a script made meanwhile does not
    // get it again).
    bool m_handingOver = false;
};

// The delay before game over for the selected character: the larger of its
// "Camera Flash" and "Game Over Delay"; 1 when the selected position names
// no registered character. Main thread only.
float selectedCharacterGameOverDelay();
