/*
 * Tells sensors and physics bodies what they touched in the last step. Two collectors read
 * Bullet's manifolds into a list of reports, sensors first, and copy the contact points of bodies
 * into one shared list. Everything the reports name is then retained, the reports are delivered,
 * and only afterwards is it all released. That order lets a handler change the world freely,
 * because delivery no longer reads Bullet's manifolds and the named nodes cannot die under a later
 * report.
 */
#include "scene3d/physics/VxContactDispatch.h"

#include "behaviours/world3d/VxComponentCollision.h"
#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxBodyOwner.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>

#include <vector>

namespace {

// Exactly one of sensor and body is set and names the receiver; the delivery loop chooses the
// callback by it. The other side's record is never null, since the collectors skip objects without
// one.
struct Report {
    VxComponentCollision* sensor = nullptr;
    VxComponentPhysics3D* body = nullptr;
    const VxBodyOwner* other = nullptr;
    // The manifold's points: a range of the step's one list of copies.
    std::size_t firstPoint = 0;
    // An index and a count rather than a pointer, because the point list may reallocate while it
    // is still growing. Manifolds of 4 and 2 points get the ranges (0, 4) and (4, 2).
    std::size_t pointCount = 0;
};

// What one dispatch collects, kept from step to step so that a step of many
// contacts allocates nothing once the lists have grown to its size.
struct Collected {
    std::vector<Report> reports;
    std::vector<btManifoldPoint> points;
    // One entry for each retain, repeats included, so one release per entry balances them.
    std::vector<engine::Node*> held;

    void clear()
    {
        reports.clear();
        points.clear();
        held.clear();
    }
};

bool isGhost(const btCollisionObject* object)
{
    return btGhostObject::upcast(object) != nullptr;
}

void collectSensorReports(VxDiscreteDynamicsWorld& world, std::vector<Report>& reports)
{
    btManifoldArray manifolds;
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int index = 0; index < objects.size(); ++index) {
        // Null for an object that is not such a ghost. The owner lookup on the next line accepts
        // null, so both are tested together.
        auto* ghost = dynamic_cast<btPairCachingGhostObject*>(objects[index]);
        const VxBodyOwner* own = VxBodyOwner::of(ghost);
        if (ghost == nullptr || own == nullptr || own->collision == nullptr) {
            continue;
        }
        btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
        for (int pairIndex = 0; pairIndex < pairs.size(); ++pairIndex) {
            manifolds.clear();
            // The ghost's own cache only says who overlaps it; the contact algorithm hangs on the
            // world's pair for the same two proxies. Without a pair or an algorithm there are no
            // contacts to read.
            btBroadphasePair* pair =
                world.getPairCache()->findPair(pairs[pairIndex].m_pProxy0, pairs[pairIndex].m_pProxy1);
            if (pair == nullptr || pair->m_algorithm == nullptr) {
                continue;
            }
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int manifoldIndex = 0; manifoldIndex < manifolds.size(); ++manifoldIndex) {
                const btPersistentManifold* manifold = manifolds[manifoldIndex];
                for (int point = 0; point < manifold->getNumContacts(); ++point) {
                    // Touching at exactly 0 does not count, while -0.01 does. The first
                    // penetrating point settles the manifold, hence the break below.
                    if (manifold->getContactPoint(point).getDistance() >= 0.0f) {
                        continue;
                    }
                    const btCollisionObject* other =
                        manifold->getBody0() == ghost ? manifold->getBody1() : manifold->getBody0();
                    if (const VxBodyOwner* otherOwner = VxBodyOwner::of(other)) {
                        reports.push_back({own->collision, nullptr, otherOwner, 0, 0});
                    }
                    break;
                }
            }
        }
    }
}

void collectBodyReports(VxDiscreteDynamicsWorld& world, Collected& collected)
{
    btDispatcher* dispatcher = world.getDispatcher();
    for (int index = 0; index < dispatcher->getNumManifolds(); ++index) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(index);
        if (isGhost(manifold->getBody0()) || isGhost(manifold->getBody1())) {
            continue;
        }
        const VxBodyOwner* first = VxBodyOwner::of(manifold->getBody0());
        const VxBodyOwner* second = VxBodyOwner::of(manifold->getBody1());
        if (first == nullptr || second == nullptr || (first->physics == nullptr && second->physics == nullptr)) {
            continue;
        }
        // Copied: a handler may change the world before the last report is delivered.
        const std::size_t firstPoint = collected.points.size();
        // Unlike for sensors, points are taken whatever their distance, and a manifold without
        // points still gives a report with a count of 0.
        for (int point = 0; point < manifold->getNumContacts(); ++point) {
            collected.points.push_back(manifold->getContactPoint(point));
        }
        const std::size_t pointCount = collected.points.size() - firstPoint;
        if (first->physics != nullptr) {
            // When both sides are physics bodies, two reports share the same range of points, so a
            // receiver's change to them would be seen by the other.
            collected.reports.push_back({nullptr, first->physics, second, firstPoint, pointCount});
        }
        if (second->physics != nullptr) {
            collected.reports.push_back({nullptr, second->physics, first, firstPoint, pointCount});
        }
    }
}

// What a report names, held until every report is delivered.
void hold(const Report& report, std::vector<engine::Node*>& held)
{
    // The report points at an owner record that lives inside its holder. Retaining the entity and
    // node behind it keeps that record readable until delivery.
    VxEntityCc* receiver = report.sensor != nullptr ? report.sensor->ownerEntity() : report.body->ownerEntity();
    for (engine::Node* node : {static_cast<engine::Node*>(receiver),
                               static_cast<engine::Node*>(report.other->owningEntity()), report.other->node}) {
        if (node != nullptr) {
            node->retain();
            held.push_back(node);
        }
    }
}

} // namespace

void dispatchContacts(VxDiscreteDynamicsWorld& world)
{
    // Lent out for the call; a dispatch started by a handler of this one (none
    // does today) would start from empty lists of its own.
    static thread_local Collected kept;
    // Moving leaves the static lists empty and carries their capacity along. It returns by the
    // move at the end, after clear() has dropped the contents but not the memory.
    Collected collected = std::move(kept);
    collected.clear();
    collectSensorReports(world, collected.reports);
    collectBodyReports(world, collected);
    // A pass of its own before the first delivery: the first handler may already destroy an entity
    // that the last report names.
    for (const Report& report : collected.reports) {
        hold(report, collected.held);
    }
    for (const Report& report : collected.reports) {
        if (report.sensor != nullptr) {
            if (report.sensor->isInWorld()) {
                report.sensor->onOverlap(report.other);
            }
        } else if (report.body->isInWorld()) {
            // Membership is asked at delivery, not at collection, since an earlier handler may
            // have taken the receiver out. The point list no longer grows here, so a pointer into
            // it stays valid.
            report.body->onContact(report.other, collected.points.data() + report.firstPoint, report.pointCount);
        }
    }
    // A release may destroy its node, so none happens while a report is still waiting.
    for (engine::Node* node : collected.held) {
        node->release();
    }
    collected.clear();
    kept = std::move(collected);
}
