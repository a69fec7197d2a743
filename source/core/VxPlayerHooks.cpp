/*
 * Tests each hook before use, because calling an empty std::function throws
 * std::bad_function_call.
 */
#include "core/VxPlayerHooks.h"

void VxPlayerHooks::unlockCharacterAndSave(std::uint32_t position) const
{
    if (unlockCharacterAndSaveHook) {
        unlockCharacterAndSaveHook(position);
    }
}

bool VxPlayerHooks::isRemoveAdsPurchased() const
{
    // The && stops at an empty hook, so the answer is false without a call.
    return isRemoveAdsPurchasedHook && isRemoveAdsPurchasedHook();
}

std::uint32_t VxPlayerHooks::destinationSceneId() const
{
    return destinationSceneIdHook ? destinationSceneIdHook() : 0;
}

std::uint32_t VxPlayerHooks::nextSceneId(std::uint32_t sceneId) const
{
    return nextSceneIdHook ? nextSceneIdHook(sceneId) : 0;
}

std::shared_ptr<VxModel> VxPlayerHooks::openModel(const std::shared_ptr<VxModel>& model) const
{
    return openModelHook ? openModelHook(model) : nullptr;
}

void VxPlayerHooks::pushGameplayOverrides(const VxGameplayOverrides& overrides) const
{
    if (pushGameplayOverridesHook) {
        pushGameplayOverridesHook(overrides);
    }
}

VxPlayerHooks& VxPlayerHooks::instance()
{
    // Built on the first call, so a service that fills its hooks from a static initialiser finds
    // it ready whatever order the initialisers run in.
    static VxPlayerHooks hooks;
    return hooks;
}
