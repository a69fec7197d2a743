/*
 * Counts the contacts of characters on a trigger body and asks for the removal of every one that
 * comes after the model's amount is used up.
 */
#include "player/world2d/VxPObjectAssetGatekeeper.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "models/objects/VxModelObjectGatekeeper.h"

VxPObjectAssetGatekeeper::VxPObjectAssetGatekeeper(const std::shared_ptr<VxModelObject>& model)
    : VxPObjectAsset(model), m_gatekeeper(modelCast<VxModelObjectGatekeeper>(model))
{
    setObjectType(kTypeLogic);
    m_collisionType = 1;
}

VxPObjectAsset* VxPObjectAssetGatekeeper::create(const std::shared_ptr<VxModelObject>& model)
{
    return new VxPObjectAssetGatekeeper(model);
}

void VxPObjectAssetGatekeeper::initPhysics(b2World* world, std::int32_t flag, std::int32_t z)
{
    initTriggerPhysics(world, flag, z);
}

void VxPObjectAssetGatekeeper::beginContact(VxPObjectAsset* other, b2Contact*, std::int32_t)
{
    log("gatekeeper begin contact");
    if (!other || (other->objectType() & kTypeCharacter) == 0)
        return;
    ++m_passedCount;
    const float amount = m_gatekeeper ? m_gatekeeper->passedAmount() : 0.0f;
    // The count already includes this contact: with an amount of 2, the third gives 3 > 2 and is
    // refused. Without a model the amount is 0, so even the first is.
    if (static_cast<float>(m_passedCount) > amount)
        other->requestState(kStateRemoved);
}
