#pragma once

// Objects that live for the whole run outside any class: built before the
// program entry runs, never replaced as a whole, destroyed at exit. None takes
// a lock: all are used on the main thread only, except sharedGeneralSettings.

#include "core/VxCameraState.h"
#include "core/VxScoreEntry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class VxEntityLightCc;
class VxModel;
class VxModelGeneralSettings;
class VxPObjectAsset;
class VxSound;

// A button that shows a lock or purchase state, with the refresh to call when
// the unlock flags are reset or reloaded. The owner only identifies the entry.
struct VxLockStateListener {
    const void* owner = nullptr;
    std::function<void()> callback;
};

// The current general-settings instance. The loader thread replaces it while
// the main thread may read it, so only VxModelGeneralSettings touches it, and
// only through the atomic shared_ptr operations (std::atomic_load/_store).
extern std::shared_ptr<VxModelGeneralSettings> sharedGeneralSettings;

// The start screen's name in the 2D game flow's stack of screen names.
extern const std::string startScreenName; // "VxPScreenStart"
// The leading word of the 3D scene model's navigation link names, and the
// same word with its separator.
extern const std::string navAttributePrefix;    // "vx-nav"
extern const std::string navAttributeKeyPrefix; // "vx-nav_"

// Score records by scene name; the empty name is the whole 2D game's.
extern std::unordered_map<std::string, VxScoreEntry> scoreTable;
// The last checkpoint reached, by 2D world name.
extern std::unordered_map<std::string, VxCameraState> checkpointTable;
// Buttons to refresh after the unlock flags are cleared and set again, in
// the order they were added.
extern std::vector<VxLockStateListener> lockStateListeners;
// The lock state of buttons and other lockable items by name; 1 means
// locked. Reached through unlockedFlagFor.
extern std::unordered_map<std::string, std::uint8_t> unlockFlags;
// The lock flag of the name, inserted as locked (1) when the name is new.
// Callers read it or overwrite it through the reference, which stays valid
// until the table is cleared or read again.
std::uint8_t& unlockedFlagFor(const std::string& name);

// Every sound instance that exists (not owned).
extern std::vector<VxSound*> soundList;
// The on/off state of every switch button, by its model.
extern std::unordered_map<std::shared_ptr<VxModel>, bool> switchStates;
// The objects that receive each input action code (not owned).
extern std::map<std::int32_t, std::vector<VxPObjectAsset*>> inputReceivers;
// Every light node of the 3D scene (not owned).
extern std::vector<VxEntityLightCc*> lightList;
