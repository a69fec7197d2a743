/*
 * Makes additional characters and ties their lifetime to the input controller: creation registers
 * the actor there, and entering the removed state takes it off again.
 */
#include "player/world2d/VxPObjectAssetActor.h"

#include "player/input/VxPInputController.h"

VxPObjectAsset* VxPObjectAssetActor::create(const std::shared_ptr<VxModelObject>& model)
{
    if (!model)
        return nullptr;
    auto* actor = new VxPObjectAssetActor(model);
    VxPInputController::getInstance()->addCharacter(actor);
    return actor;
}

VxPObjectAssetActor::VxPObjectAssetActor(const std::shared_ptr<VxModelObject>& model) : VxPObjectAsset(model)
{
    setObjectType(kTypeCharacter);
    m_collisionType = 1;
    m_destroyType = 2;
}

void VxPObjectAssetActor::update(float dt)
{
    VxPObjectAsset::update(dt);
    resetComponents();
}

void VxPObjectAssetActor::setState(std::int32_t state)
{
    VxPObjectAsset::setState(state);
    if (state != kStateRemoved)
        return;
    // The controller may hold the last reference.
    if (VxPInputController* controller = VxPInputController::currentInstance()) {
        // Held across the removal, since dropping the controller's reference could otherwise
        // delete the object inside its own method.
        retain();
        controller->removeCharacter(this);
        autorelease();
    }
}
