#include "scene3d/physics/VxContactDispatch.h"

#include "components/world3d/VxComponentCollision.h"
#include "components/world3d/VxComponentPhysics3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxBodyOwner.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>

#include <vector>

namespace {

struct Report {
    VxComponentCollision* sensor = nullptr;
    VxComponentPhysics3D* body = nullptr;
    const VxBodyOwner* other = nullptr;
    std::vector<btManifoldPoint> points;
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
        auto* ghost = dynamic_cast<btPairCachingGhostObject*>(objects[index]);
        const VxBodyOwner* own = VxBodyOwner::of(ghost);
        if (ghost == nullptr || own == nullptr || own->collision == nullptr) {
            continue;
        }
        btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
        for (int pairIndex = 0; pairIndex < pairs.size(); ++pairIndex) {
            manifolds.clear();
            btBroadphasePair* pair =
                world.getPairCache()->findPair(pairs[pairIndex].m_pProxy0, pairs[pairIndex].m_pProxy1);
            if (pair == nullptr || pair->m_algorithm == nullptr) {
                continue;
            }
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int manifoldIndex = 0; manifoldIndex < manifolds.size(); ++manifoldIndex) {
                const btPersistentManifold* manifold = manifolds[manifoldIndex];
                for (int point = 0; point < manifold->getNumContacts(); ++point) {
                    if (manifold->getContactPoint(point).getDistance() >= 0.0f) {
                        continue;
                    }
                    const btCollisionObject* other =
                        manifold->getBody0() == ghost ? manifold->getBody1() : manifold->getBody0();
                    if (const VxBodyOwner* otherOwner = VxBodyOwner::of(other)) {
                        reports.push_back({own->collision, nullptr, otherOwner, {}});
                    }
                    break;
                }
            }
        }
    }
}

void collectBodyReports(VxDiscreteDynamicsWorld& world, std::vector<Report>& reports)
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
        std::vector<btManifoldPoint> points;
        for (int point = 0; point < manifold->getNumContacts(); ++point) {
            points.push_back(manifold->getContactPoint(point));
        }
        if (first->physics != nullptr) {
            reports.push_back({nullptr, first->physics, second, points});
        }
        if (second->physics != nullptr) {
            reports.push_back({nullptr, second->physics, first, points});
        }
    }
}

// What a report names, held until every report is delivered.
void hold(const Report& report, std::vector<engine::Node*>& held)
{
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
    std::vector<Report> reports;
    collectSensorReports(world, reports);
    collectBodyReports(world, reports);
    std::vector<engine::Node*> held;
    for (const Report& report : reports) {
        hold(report, held);
    }
    for (Report& report : reports) {
        if (report.sensor != nullptr) {
            if (report.sensor->isInWorld()) {
                report.sensor->onOverlap(report.other);
            }
        } else if (report.body->isInWorld()) {
            report.body->onContact(report.other, std::move(report.points));
        }
    }
    for (engine::Node* node : held) {
        node->release();
    }
}
