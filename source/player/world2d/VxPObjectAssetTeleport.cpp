/*
 * Copies a touching character to the other teleports of its group within reach. Contact only
 * records the target and requests the active state; the sending happens in setState, which update
 * calls again on each frame while a target is held. Each copy is queued in the running scene and
 * counted per teleport and per world, and its own callbacks count it down later. The target is not
 * owned: a removal callback keyed by this clears the pointer.
 */
#include "player/world2d/VxPObjectAssetTeleport.h"

#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "models/objects/VxModelObjectTeleport.h"
#include "player/screens/VxScreenNavigator.h"
#include "player/world2d/VxPScreenScene.h"

#include <cmath>
#include <map>
#include <set>

VxPObjectAssetTeleport::VxPObjectAssetTeleport(const std::shared_ptr<VxModelObject>& model)
    : VxPObjectAsset(model), m_teleport(modelCast<VxModelObjectTeleport>(model)),
      m_copies(std::make_shared<CopyCount>())
{
    setObjectType(kTypeTeleport);
    m_collisionType = 1;
}

VxPObjectAssetTeleport::~VxPObjectAssetTeleport()
{
    if (m_target)
        m_target->removeCallback(this);
    m_target = nullptr;
}

VxPObjectAsset* VxPObjectAssetTeleport::create(const std::shared_ptr<VxModelObject>& model)
{
    return new VxPObjectAssetTeleport(model);
}

void VxPObjectAssetTeleport::initPhysics(b2World* world, std::int32_t flag, std::int32_t z)
{
    initTriggerPhysics(world, flag, z);
}

float VxPObjectAssetTeleport::groupId() const
{
    return m_teleport ? m_teleport->groupId() : 0.0f;
}

// Strictly closer than the radius: with a radius of 100, a teleport 100 away is not reached. A
// useless radius is logged once per model id, since setState asks again on each frame.
bool VxPObjectAssetTeleport::reaches(const VxPObject& other) const
{
    const float radius = m_teleport ? m_teleport->searchRadius() : 0.0f;
    if (std::isfinite(radius) && radius > 0.0f) {
        return getPosition().distance(other.getPosition()) < radius;
    }
    static std::set<std::uint32_t> logged;
    if (m_teleport && logged.insert(m_teleport->id()).second) {
        log("[VxPObjectAssetTeleport] teleport %u \"%s\": \"Search Radius\" %g is no finite number above 0; it "
            "reaches no teleport",
            m_teleport->id(), m_teleport->name().c_str(), static_cast<double>(radius));
    }
    return false;
}

// The map holds weak pointers and keeps no count alive itself. Once the last holder of a world's
// count is gone, lock gives null and the next call starts a fresh count at 0.
std::shared_ptr<VxPObjectAssetTeleport::CopyCount> VxPObjectAssetTeleport::worldCopies(const void* world)
{
    // A world's count lives as long as a teleport or a copy of that world.
    static std::map<const void*, std::weak_ptr<CopyCount>> counts;
    std::weak_ptr<CopyCount>& slot = counts[world];
    std::shared_ptr<CopyCount> count = slot.lock();
    if (!count) {
        count = std::make_shared<CopyCount>();
        slot = count;
    }
    return count;
}

std::int32_t VxPObjectAssetTeleport::liveCopies() const
{
    return m_copies->live;
}

void VxPObjectAssetTeleport::releaseTarget()
{
    if (m_target)
        m_target->removeCallback(this);
    m_target = nullptr;
}

// Runs from the target's own removal, so it does not call removeCallback. The idle state makes
// setState return before it sends, although m_target is still set at that point.
void VxPObjectAssetTeleport::onTargetRemoved()
{
    setMovable(true);
    setState(kStateIdle);
    m_target = nullptr;
}

void VxPObjectAssetTeleport::beginContact(VxPObjectAsset* other, b2Contact*, std::int32_t)
{
    if (!isMovable() || !m_teleport || m_teleport->exitOnly())
        return;
    if (state() == kStateActive || state() == kStateDying)
        return;
    if (!other || (other->objectType() & kTypeCharacter) == 0 || (other->objectType() & kTypeSpawnedCopy) != 0)
        return;
    if (other->state() == kStateDying || other->state() == kStateRemoved)
        return;
    releaseTarget();
    m_target = other;
    m_target->addCallback(kCallbackRemoval, this, [this](VxPObjectAsset*, VxPObjectAsset*) { onTargetRemoved(); });
    requestState(kStateActive);
}

void VxPObjectAssetTeleport::setState(std::int32_t state)
{
    VxPObjectAsset::setState(state);
    if (this->state() == kStateRemoved) {
        releaseTarget();
        return;
    }
    VxPScreenScene* world = VxScreenNavigator::getInstance()->screenScene();
    if (state != kStateActive || !world || !m_target || !m_teleport)
        return;

    if (!m_worldCopies)
        m_worldCopies = worldCopies(world);
    bool sent = false;
    for (VxPObject* other : world->findTeleports(groupId())) {
        if (other == this || !reaches(*other))
            continue;
        // Both limits are tested before each single copy. With 255 live copies and three teleports
        // in reach, the first gets a copy, the count reaches 256 and the loop ends at the second;
        // sent stays true, so the steps after the loop still run.
        if (m_copies->live >= kMaxLiveCopies) {
            if (!m_copies->limitLogged)
                log("[VxPObjectAssetTeleport] %d copies of the target are alive: no further copy", kMaxLiveCopies);
            m_copies->limitLogged = true;
            break;
        }
        if (m_worldCopies->live >= kMaxWorldCopies) {
            if (!m_worldCopies->limitLogged)
                log("[VxPObjectAssetTeleport] %d teleported copies are alive in the world: no further copy",
                    kMaxWorldCopies);
            m_worldCopies->limitLogged = true;
            break;
        }
        // Counted from the queueing on: a copy not made, or made and then
        // removed, counts no more.
        ++m_copies->live;
        ++m_worldCopies->live;
        std::shared_ptr<CopyCount> copies = m_copies;
        std::shared_ptr<CopyCount> all = m_worldCopies;
        world->queueSpawn(m_target, other, engine::Vec2::ZERO, 0.0f, [copies, all](VxPObjectAsset* copy) {
            if (!copy) {
                --copies->live;
                --all->live;
                return;
            }
            copy->addCallback(kCallbackRemoval, copies.get(), [copies, all](VxPObjectAsset*, VxPObjectAsset*) {
                --copies->live;
                --all->live;
            });
        });
        // An immovable teleport fails the first test in beginContact, so the arriving copy is not
        // sent back.
        other->setMovable(false);
        sent = true;
    }
    if (!sent)
        return;
    if (m_target && m_teleport->deleteInputObject()) {
        VxPObjectAsset* target = m_target;
        // The callback comes off and the pointer is cleared before the target is removed, so
        // onTargetRemoved does not run in the middle of this call; its reset is done by hand
        // below.
        target->removeCallback(this);
        m_target = nullptr;
        target->setState(kStateRemoved);
        setMovable(true);
        setState(kStateIdle);
    }
    if (m_teleport->singleUse())
        setState(kStateRemoved);
}

void VxPObjectAssetTeleport::update(float)
{
    if (m_target)
        setState(kStateActive);
}
