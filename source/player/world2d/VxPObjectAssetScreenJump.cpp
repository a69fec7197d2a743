/*
 * Moves the world to another screen when a live character touches a trigger. The contact only asks
 * for the active state; applying it runs setState, which jumps and at once asks for idle again. A
 * flag shared by setState and update carries that second request past the end of the base update.
 */
#include "player/world2d/VxPObjectAssetScreenJump.h"

#include "core/VxModelCast.h"
#include "models/objects/VxModelObjectScreenJump.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "player/world2d/VxPScreenScene.h"

VxPObjectAssetScreenJump::VxPObjectAssetScreenJump(const std::shared_ptr<VxModelObject>& model)
    : VxPObjectAsset(model), m_jump(modelCast<VxModelObjectScreenJump>(model))
{
    setObjectType(kTypeLogic);
    m_collisionType = 1;
}

VxPObjectAsset* VxPObjectAssetScreenJump::create(const std::shared_ptr<VxModelObject>& model)
{
    return new VxPObjectAssetScreenJump(model);
}

void VxPObjectAssetScreenJump::initPhysics(b2World* world, std::int32_t flag, std::int32_t z)
{
    initTriggerPhysics(world, flag, z);
}

void VxPObjectAssetScreenJump::beginContact(VxPObjectAsset* other, b2Contact*, std::int32_t)
{
    if (!dynamic_cast<VxPObjectAssetCharacter*>(other))
        return;
    if (other->state() == kStateDying || other->state() == kStateRemoved)
        return;
    requestState(kStateActive);
}

void VxPObjectAssetScreenJump::setState(std::int32_t state)
{
    VxPObjectAsset::setState(state);
    if (state != kStateActive)
        return;
    if (VxPScreenScene* world = VxScreenNavigator::getInstance()->screenScene()) {
        if (m_jump) {
            // Every function name but this one, an empty one included, gives mode 1.
            const int mode = m_jump->function() == "kStartCheckpointJump" ? 0 : 1;
            world->jumpToScreen(m_jump->name(), m_jump->pauseCurrentWorld(), mode, true);
        }
    }
    // Asked for even when no scene or model was found, so the trigger does not stay active.
    requestState(kStateIdle);
    m_idleWanted = true;
}

void VxPObjectAssetScreenJump::update(float dt)
{
    // Cleared first, so that after the base update it is set only if a jump ran during it.
    m_idleWanted = false;
    VxPObjectAsset::update(dt);
    // An update that applies state 1 forgets its pending state after the
    // jump has asked for state 0: ask again.
    if (m_idleWanted && pendingState() == kNoPendingState)
        requestState(kStateIdle);
    m_idleWanted = false;
}
