#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class VxModel;
struct VxGameplayOverrides;

// What models ask of the running player, which sits above them: its saved
// settings, its screen navigation and its 2D gameplay values. Each player
// service fills in its own hooks when the program starts (the services are
// linked in with the player); a hook left empty answers as a player without
// that service would. Main thread only.
struct VxPlayerHooks {
    // The saved settings.
    std::function<void(std::uint32_t position)> unlockCharacterAndSave;
    std::function<bool()> isRemoveAdsPurchased;
    // The screen navigator: the level section the next world opens, and the
    // one after a given section.
    std::function<std::uint32_t()> destinationSceneId;
    std::function<std::uint32_t(std::uint32_t sceneId)> nextSceneId;
    // The navigation controller opens a model (a screen, a world, a 3D scene,
    // another navigation node) and answers what it opened.
    std::function<std::shared_ptr<VxModel>(const std::shared_ptr<VxModel>& model)> openModel;
    // The 2D world's gameplay values: save them, then put a power-up's in force.
    std::function<void(const VxGameplayOverrides& overrides)> pushGameplayOverrides;

    static VxPlayerHooks& instance();
};
