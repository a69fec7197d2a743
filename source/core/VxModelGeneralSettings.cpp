#include "core/VxModelGeneralSettings.h"

#include "core/VxModelController.h"

namespace {

// The process-wide current instance.
std::shared_ptr<VxModelGeneralSettings> sharedSettings;

}  // namespace

VxModelGeneralSettings::VxModelGeneralSettings() : VxModel(std::string()) {}

std::shared_ptr<VxModelGeneralSettings> VxModelGeneralSettings::shared()
{
    if (!sharedSettings) {
        sharedSettings.reset(new VxModelGeneralSettings());
        sharedSettings->setSelfReference(sharedSettings);
        VxModelController::getInstance()->addModel(sharedSettings, -1);
    }
    return sharedSettings;
}

void VxModelGeneralSettings::resetShared()
{
    if (!sharedSettings) {
        return;
    }
    VxModelController::getInstance()->removeModel(std::shared_ptr<VxModel>(sharedSettings));
    sharedSettings.reset();
}

VX_DEFINE_MODEL_TYPE(VxModelGeneralSettings, VxModel)

std::shared_ptr<VxModel> VxModelGeneralSettings::clone(bool, bool)
{
    return shared();
}

std::shared_ptr<VxModel> createVxModelGeneralSettings()
{
    return VxModelGeneralSettings::shared();
}
