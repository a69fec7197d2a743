#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class VxModel;
struct VxGameplayOverrides;

// What models ask of the running player, which sits above them: its saved
// settings, its screen navigation and its 2D gameplay values. Each player
// service fills in its own hooks when the program starts (the services are
// linked in with the player); models call the functions, which answer as a
// player without that service would while its hook is empty. Main thread only.
struct VxPlayerHooks {
    // The saved settings: unlock the character at a position of the
    // characters' list and save (nothing without the service); whether the
    // player bought the removal of ads (false).
    std::function<void(std::uint32_t position)> unlockCharacterAndSaveHook;
    std::function<bool()> isRemoveAdsPurchasedHook;
    // The screen navigator: the level section the next world opens, and the
    // one after a given section (0 without the service).
    std::function<std::uint32_t()> destinationSceneIdHook;
    std::function<std::uint32_t(std::uint32_t sceneId)> nextSceneIdHook;
    // The navigation controller opens a model (a screen, a world, a 3D scene,
    // another navigation node) and answers what it opened (null without it).
    std::function<std::shared_ptr<VxModel>(const std::shared_ptr<VxModel>& model)> openModelHook;
    // The 2D world's gameplay values: save them, then put a power-up's in
    // force (nothing without the world).
    std::function<void(const VxGameplayOverrides& overrides)> pushGameplayOverridesHook;

    void unlockCharacterAndSave(std::uint32_t position) const;
    bool isRemoveAdsPurchased() const;
    std::uint32_t destinationSceneId() const;
    std::uint32_t nextSceneId(std::uint32_t sceneId) const;
    std::shared_ptr<VxModel> openModel(const std::shared_ptr<VxModel>& model) const;
    void pushGameplayOverrides(const VxGameplayOverrides& overrides) const;

    static VxPlayerHooks& instance();
};
