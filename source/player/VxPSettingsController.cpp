/*
 * Moves the player's options between memory and the engine's user-settings store, and manages the
 * one controller that holds them. load() fills the fields and save() writes the same five keys
 * back, but only once progressLoaded has been raised. The controller can be destroyed or replaced,
 * so callers should fetch it again rather than keep a pointer.
 */
#include "player/VxPSettingsController.h"

#include "core/VxLog.h"
#include "engine/platform/UserDefault.h"

bool progressLoaded = false;

namespace {

VxPSettingsController* s_instance = nullptr;

// load() and save() share these keys; changing one cuts players off from the value they have
// already stored.
const char* const kSelectedCharacterKey = "VXP_selectedCharacter";
const char* const kRemoveAdsKey = "VXP_removeAds";
const char* const kFullscreenKey = "VXP_fullscreen";
const char* const kMuteEffectsKey = "VXP_muteEffectsSound";
const char* const kMuteBackgroundKey = "VXP_muteBackgroundSound";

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
    // Cleared before the delete, so the destructor finds nothing to reset and getInstance can't
    // return an object being destroyed.
    s_instance = nullptr;
    delete instance;
}

void VxPSettingsController::installInstance(VxPSettingsController* instance)
{
    // Installing the current instance again must do nothing, since destroyInstance() would delete
    // the very object passed in.
    if (instance != s_instance) {
        destroyInstance();
        s_instance = instance;
    }
}

VxPSettingsController::VxPSettingsController()
{
    log("settings controller create");
}

VxPSettingsController::~VxPSettingsController()
{
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void VxPSettingsController::unlockCharacter(std::uint32_t position)
{
    m_characterUnlocked[position] = true;
}

void VxPSettingsController::load()
{
    log("[VxPSettingsController] - load");
    engine::UserDefault* store = engine::UserDefault::getInstance();
    m_selectedCharacter = store->getIntegerForKey(kSelectedCharacterKey);
    m_removeAdsPurchased = store->getBoolForKey(kRemoveAdsKey);
    m_fullscreen = store->getBoolForKey(kFullscreenKey);
    muteEffectsSound = store->getBoolForKey(kMuteEffectsKey);
    muteBackgroundSound = store->getBoolForKey(kMuteBackgroundKey);
    log("[VxPSettingsController] - load complete");
}

void VxPSettingsController::save()
{
    // load() doesn't raise this flag; whoever finishes the loading has to set it before a save
    // gets through.
    if (!progressLoaded) {
        log("[VxPSettingsController] - save while not loaded  = reset - issue prevented");
        return;
    }
    log("[VxPSettingsController] - save");
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kSelectedCharacterKey, m_selectedCharacter);
    store->setBoolForKey(kRemoveAdsKey, m_removeAdsPurchased);
    store->setBoolForKey(kFullscreenKey, m_fullscreen);
    store->setBoolForKey(kMuteEffectsKey, muteEffectsSound);
    store->setBoolForKey(kMuteBackgroundKey, muteBackgroundSound);
    store->flush();
    log("[VxPSettingsController] - save complete");
}
