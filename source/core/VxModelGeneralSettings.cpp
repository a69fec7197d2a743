/*
 * Keeps one settings instance behind an atomically accessed shared pointer: it is made and
 * registered on first demand, and cloning or the class factory returns that same object.
 */
#include "core/VxModelGeneralSettings.h"

#include "core/VxModelController.h"
#include "core/VxSharedContainers.h"

#include <algorithm>

std::shared_ptr<VxModelGeneralSettings> VxModelGeneralSettings::shared()
{
    if (std::shared_ptr<VxModelGeneralSettings> instance = std::atomic_load(&sharedGeneralSettings)) {
        return instance;
    }
    std::shared_ptr<VxModelGeneralSettings> made(new VxModelGeneralSettings());
    // Published before registration, so a shared() call made while addModel runs finds this
    // instance instead of making a second.
    std::atomic_store(&sharedGeneralSettings, made);
    made->setSelfReference(made);
    VxModelController::getInstance()->addModel(made, -1);
    return made;
}

std::shared_ptr<VxModelGeneralSettings> VxModelGeneralSettings::current()
{
    return std::atomic_load(&sharedGeneralSettings);
}

void VxModelGeneralSettings::resetShared()
{
    std::shared_ptr<VxModelGeneralSettings> instance = std::atomic_load(&sharedGeneralSettings);
    if (!instance) {
        return;
    }
    VxModelController::getInstance()->removeModel(instance);
    // Dropped before the pointer is emptied, so this function does not prolong the settings' life.
    instance.reset();
    std::atomic_store(&sharedGeneralSettings, std::shared_ptr<VxModelGeneralSettings>());
}

VX_DEFINE_MODEL_TYPE(VxModelGeneralSettings, VxModel)

std::shared_ptr<VxModel> VxModelGeneralSettings::clone(bool, bool)
{
    return shared();
}

// Unlike a usual creator, this can return a model that is already registered, and repeated calls
// give the same one until a reset.
std::shared_ptr<VxModel> createVxModelGeneralSettings()
{
    return VxModelGeneralSettings::shared();
}
