/*
 * Defines the shared objects, built in the order written here and destroyed in reverse; static
 * initialisers in other source files cannot count on them being built yet.
 */
#include "core/VxSharedContainers.h"

std::shared_ptr<VxModelGeneralSettings> sharedGeneralSettings;

const std::string startScreenName = "VxPScreenStart";
const std::string navAttributePrefix = "vx-nav";
const std::string navAttributeKeyPrefix = "vx-nav_";

std::unordered_map<std::string, VxScoreEntry> scoreTable;
std::unordered_map<std::string, VxCameraState> checkpointTable;
std::vector<VxLockStateListener> lockStateListeners;
std::unordered_map<std::string, std::uint8_t> unlockFlags;
std::vector<VxSound*> soundList;
std::unordered_map<std::shared_ptr<VxModel>, bool> switchStates;
std::map<std::int32_t, std::vector<VxPObjectAsset*>> inputReceivers;
std::vector<VxEntityLightCc*> lightList;

std::uint8_t& unlockedFlagFor(const std::string& name)
{
    // An existing flag is left alone: a stored 0 stays 0.
    return unlockFlags.try_emplace(name, 1).first->second;
}
