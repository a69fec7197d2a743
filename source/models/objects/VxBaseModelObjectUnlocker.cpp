/*
 * Turns two text attributes, the kind of unlock and the name of its target, into unlock actions.
 * Each apply method returns at once unless the kind is its own and the target is not empty, so
 * with both called in turn at most one acts. Character unlocks go through the player hooks by
 * position, while button unlocks write 0 into the lock flag kept under a name.
 */
#include "models/objects/VxBaseModelObjectUnlocker.h"

#include "core/VxModelController.h"
#include "core/VxPlayerHooks.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "models/buttons/VxModelObjectLockButton.h"
#include "models/objects/VxModelAssetCharacter.h"

#include <cstdint>

VxBaseModelObjectUnlocker::VxBaseModelObjectUnlocker(const std::string& name)
    : VxModelObject(name), m_unlockType(new VxAttributeStringList("Unlock Type", this)),
      m_object(new VxAttributeStringList("Object", this))
{
}

// The members are bound by name to this copy's own attributes, so the names must match those in
// the constructor above.
VxBaseModelObjectUnlocker::VxBaseModelObjectUnlocker(const VxBaseModelObjectUnlocker& source)
    : VxModelObject(source), m_unlockType(boundAttribute<VxAttributeStringList>(*this, "Unlock Type")),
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
    const VxPlayerHooks& hooks = VxPlayerHooks::instance();
    std::uint32_t position = 0;
    for (const std::shared_ptr<VxModelAssetCharacter>& character :
         VxModelController::getInstance()->getModelsOfClass<VxModelAssetCharacter>()) {
        if (character->name() == name) {
            hooks.unlockCharacterAndSave(position);
        }
        // Counts every character asset, matching or not, because the hook takes a position in the
        // whole list: with assets named A, B, A and the target A, positions 0 and 2 are unlocked.
        ++position;
    }
}

void VxBaseModelObjectUnlocker::applyButtonUnlock() const
{
    const std::string name = object();
    if (unlockType() != "kButtonUnlock" || name.empty()) {
        return;
    }
    // Any other text is itself the key of the lock flag, so no button is looked up for it.
    if (name != "kUnlockCurrent" && name != "kUnlockNext") {
        unlockedFlagFor(name) = 0;
        return;
    }
    const VxPlayerHooks& hooks = VxPlayerHooks::instance();
    std::uint32_t sceneId = hooks.destinationSceneId();
    if (name == "kUnlockNext") {
        sceneId = hooks.nextSceneId(sceneId);
    }
    // Buttons hold their scene as text, so the id is compared in plain decimal form: 7 matches "7"
    // but not "07".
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
