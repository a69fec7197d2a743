#include "models/objects/VxBaseModelObjectUnlocker.h"

#include "core/VxModelController.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/buttons/VxModelObjectLockButton.h"
#include "player/services/VxPSettingsController.h"
#include "player/screens/VxScreenNavigator.h"

#include <cstdint>

VxBaseModelObjectUnlocker::VxBaseModelObjectUnlocker(const std::string& name)
    : VxModelObject(name),
      m_unlockType(new VxAttributeStringList("Unlock Type", this)),
      m_object(new VxAttributeStringList("Object", this))
{
}

VxBaseModelObjectUnlocker::VxBaseModelObjectUnlocker(const VxBaseModelObjectUnlocker& source)
    : VxModelObject(source),
      m_unlockType(boundAttribute<VxAttributeStringList>(*this, "Unlock Type")),
      m_object(boundAttribute<VxAttributeStringList>(*this, "Object"))
{
}

engine::Size VxBaseModelObjectUnlocker::contentSize(float) const
{
    return engine::Size(60, 60);
}

void VxBaseModelObjectUnlocker::applyCharacterUnlock() const
{
    const std::string name = object();
    if (unlockType() != "kCharacterUnlock" || name.empty()) {
        return;
    }
    VxPSettingsController* settings = VxPSettingsController::getInstance();
    std::uint32_t position = 0;
    for (const std::shared_ptr<VxModelAssetCharacter>& character :
         VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>()) {
        if (character->name() == name) {
            settings->unlockCharacter(position);
            settings->save();
        }
        ++position;
    }
}

void VxBaseModelObjectUnlocker::applyButtonUnlock() const
{
    const std::string name = object();
    if (unlockType() != "kButtonUnlock" || name.empty()) {
        return;
    }
    if (name != "kUnlockCurrent" && name != "kUnlockNext") {
        unlockedFlagFor(name) = 0;
        return;
    }
    VxScreenNavigator* navigator = VxScreenNavigator::getInstance();
    std::uint32_t sceneId = navigator->destinationSceneId();
    if (name == "kUnlockNext") {
        sceneId = navigator->nextSceneId(sceneId);
    }
    const std::string scene = std::to_string(sceneId);
    for (const std::shared_ptr<VxModelObjectLockButton>& button :
         VxModelController::getInstance()->getModelsOfClass<VxModelObjectLockButton>()) {
        if (button->destination() == "kSceneDestination" && button->scene() == scene) {
            unlockedFlagFor(button->name()) = 0;
        }
    }
}

std::string VxBaseModelObjectUnlocker::unlockType() const
{
    return valueOf(m_unlockType);
}

std::string VxBaseModelObjectUnlocker::object() const
{
    return valueOf(m_object);
}
