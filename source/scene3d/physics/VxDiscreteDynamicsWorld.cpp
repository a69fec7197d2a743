/*
 * Advances a 3D scene's Bullet world within fixed limits and answers sphere and segment queries on
 * it. Each step checks its time factors, lets Bullet simulate and then takes out bodies that left
 * the bounds, so that bad values do not spread to later steps. A query overload packs its
 * arguments into a filter, a Bullet callback applies that filter to each candidate, and list
 * queries sort the finds by their owner record. Unusable query input gives an empty answer rather
 * than reaching Bullet.
 */
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "components/VxComponent.h"
#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "engine/platform/Application.h"
#include "models/components/VxModelComponent.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/physics/VxBodyOwner.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"
#include "script/VxScriptClassTable.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A query's place: finite and within the physics bounds.
bool usablePlace(const btVector3& v)
{
    return VxPhysicsGuard3D::usable(v, VxPhysicsGuard3D::kLength);
}

bool usableRadius(float radius)
{
    // The bounds check alone would let 0 and negative values through.
    return VxPhysicsGuard3D::usable(radius, VxPhysicsGuard3D::kLength) && radius > 0.0f;
}

// The yes/no sphere test: stops at the first contact.
struct CollisionCheckCallback : btCollisionWorld::ContactResultCallback {
    explicit CollisionCheckCallback(const VxDiscreteDynamicsWorld::VxQueryFilter& filter) : filter(filter) {}

    // A contact test cannot be broken off from inside a callback, so after the first hit every
    // remaining object is refused here, which skips its narrow-phase work.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return !hit && filter.passes(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        hit = true;
        return 0.0f;
    }

    // Borrowed, not copied. The filter is a temporary of the public query method and lives until
    // that call's full expression ends, so a callback must not outlive the query.
    const VxDiscreteDynamicsWorld::VxQueryFilter& filter;
    bool hit = false;
};

// The sphere list: every object at every contact point.
struct MultiCollisionCallback : btCollisionWorld::ContactResultCallback {
    MultiCollisionCallback(const VxDiscreteDynamicsWorld::VxQueryFilter& filter, const btCollisionObject* own)
        : filter(filter), own(own)
    {
    }

    // Replaces Bullet's default group and mask test altogether; the filter alone decides.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.passes(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override
    {
        // Bullet may pass the query sphere as either of the two objects, depending on the shape
        // types that meet. The one that is not the sphere is the find.
        const btCollisionObject* object = first->getCollisionObject();
        if (object == own) {
            object = second->getCollisionObject();
        }
        objects.push_back(object);
        return 0.0f;
    }

    const VxDiscreteDynamicsWorld::VxQueryFilter& filter;
    const btCollisionObject* own;
    std::vector<const btCollisionObject*> objects;
};

// The segment list: every crossing along the whole segment (the ray is
// never shortened).
struct RayTestCallback : btCollisionWorld::RayResultCallback {
    RayTestCallback(const VxDiscreteDynamicsWorld::VxQueryFilter& filter, const btVector3& from, const btVector3& to)
        : filter(filter), from(from), to(to)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override
    {
        const btScalar f = result.m_hitFraction;
        // The fraction runs from 0 at the start to 1 at the end: from x = 0 to x = 10, a fraction
        // of 0.25 gives x = 2.5.
        hits.emplace_back(result.m_collisionObject, from * (1.0f - f) + to * f);
        // Bullet clips the ray to the returned fraction. Returning the hit's own fraction instead
        // would lose the objects behind it.
        return 1.0f;
    }

    const VxDiscreteDynamicsWorld::VxQueryFilter& filter;
    btVector3 from;
    btVector3 to;
    std::vector<std::pair<const btCollisionObject*, btVector3>> hits;
};

// Sorts a found object into the lists by its owner: objects of neither
// component are left out.
void addHit(VxCollisionQueryResult& result, const btCollisionObject* object, const btVector3& point)
{
    const VxBodyOwner* owner = VxBodyOwner::of(object);
    if (owner == nullptr) {
        return;
    }
    // Physics is asked first, in the same order as VxBodyOwner::component(), so the list chosen
    // and the component stored in it agree.
    if (owner->physics != nullptr) {
        result.bodies.push_back({owner->component(), point});
    } else if (owner->collision != nullptr) {
        result.sensors.push_back({owner->component(), point});
    }
}

VxDiscreteDynamicsWorld::VxQueryFilter assetFilter(const std::shared_ptr<VxModel>& asset)
{
    // The special mask makes passes() compare assets instead of groups. A null asset then matches
    // nothing, not everything.
    VxDiscreteDynamicsWorld::VxQueryFilter filter;
    filter.mask = VxDiscreteDynamicsWorld::VxQueryFilter::kAssetFilterMask;
    filter.asset = asset;
    return filter;
}

VxDiscreteDynamicsWorld::VxQueryFilter entityFilter(const VxEntityCc* entity)
{
    // A set entity overrides the mask in passes(). With a null one, only the filter's default mask
    // and group are left to decide.
    VxDiscreteDynamicsWorld::VxQueryFilter filter;
    filter.entity = entity;
    return filter;
}

VxDiscreteDynamicsWorld::VxQueryFilter groupFilter(std::uint16_t mask, std::uint16_t group)
{
    // The value kAssetFilterMask is reserved: passed as an ordinary mask, it selects the asset
    // test with no asset set, and nothing passes.
    VxDiscreteDynamicsWorld::VxQueryFilter filter;
    filter.mask = mask;
    filter.group = group;
    return filter;
}

// The temporary sensor of a sphere query: never in the world.
struct QuerySphere {
    // The ghost keeps the address of the shape beside it, so a QuerySphere must stay where it was
    // built and not be copied. The shape is declared first and therefore outlives the ghost.
    QuerySphere(const btVector3& position, float radius) : shape(radius)
    {
        object.setCollisionShape(&shape);
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
    }

    btSphereShape shape;
    btPairCachingGhostObject object;
};

} // namespace

// Decides whether a query considers an object, in one of three ways: by entity if one is set, else
// by asset under the special mask, else by collision groups. The first two need an owner record
// with a component; the last looks only at the broadphase proxy.
bool VxDiscreteDynamicsWorld::VxQueryFilter::passes(const btBroadphaseProxy* proxy) const
{
    if (entity != nullptr || mask == kAssetFilterMask) {
        const auto* object = proxy != nullptr ? static_cast<const btCollisionObject*>(proxy->m_clientObject) : nullptr;
        const VxBodyOwner* owner = VxBodyOwner::of(object);
        const VxComponent* component = owner != nullptr ? owner->component() : nullptr;
        // The ground and level paths carry no component, so entity and asset queries never see
        // them. A group query may: the yes/no sphere test then counts them as a hit, while the
        // list queries drop them in addHit.
        if (component == nullptr) {
            return false;
        }
        const VxEntityCc* owning = VxBodyOwner::entityOf(component);
        if (entity != nullptr) {
            return owning == entity;
        }
        const auto model = owning != nullptr ? modelCast<VxModelEntityAsset>(owning->model()) : nullptr;
        // Assets match by identity of the model object, not by equal content.
        return model && asset && model->asset() == asset;
    }
    // Both directions must agree. An object of group 2 passes mask 6, as 2 & 6 = 2, but if its own
    // mask is 1 and the query's group is 4, then 1 & 4 = 0 refuses it.
    return proxy != nullptr && (proxy->m_collisionFilterGroup & mask) != 0 &&
           (proxy->m_collisionFilterMask & group) != 0;
}

VxDiscreteDynamicsWorld::VxDiscreteDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                                 btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration)
{
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kPhysicsWorld, this);
}

VxDiscreteDynamicsWorld::~VxDiscreteDynamicsWorld()
{
    releaseJsObject();
    // Counted while the base class still exists, because its lists are gone after its destructor.
    // The world does not own what is left: Bullet deletes neither the objects nor the constraints,
    // so this only reports them.
    const int left = getNumCollisionObjects() + getNumConstraints();
    if (left > 0) {
        log("[VxDiscreteDynamicsWorld] %d objects left", left);
    }
}

void VxDiscreteDynamicsWorld::step(float dt)
{
    const float scaledStep = dt * timeWarp;
    // Both lengths grow with dt, so their ratio is timeWarp / timeStep. With dt 0.1, timeWarp 2
    // and timeStep 0.5, Bullet gets 0.2 to cover in steps of 0.05, about four of them; with a
    // limit of three it drops the remaining time.
    const float fixedStep = dt * timeStep;
    auto positive = [](float value) { return std::isfinite(value) && value > 0.0f; };
    // Time factors beyond their range never reach Bullet; nor does any step
    // once the player is asked to stop or its window to close.
    if (!positive(scaledStep) || !positive(fixedStep) || !VxPhysicsGuard3D::usableTimeWarp(timeWarp) ||
        !VxPhysicsGuard3D::usableTimeWarp(timeStep) || engine::Application::endRequested()) {
        return;
    }
    // Truncated toward zero; a count beyond the most a step takes (or not a
    // number) is capped there.
    int maxSubSteps = 0;
    // Compared as floats before the cast, since converting a float too large for an int is
    // undefined. 2.9 becomes 2 and 0.5 becomes 0. NaN fails both comparisons and leaves 0, as a
    // negative count does. With 0, Bullet takes one step of the whole scaled time instead of fixed
    // ones.
    if (subSteps >= static_cast<float>(VxPhysicsGuard3D::kMaxSubSteps)) {
        maxSubSteps = VxPhysicsGuard3D::kMaxSubSteps;
    } else if (subSteps > 0.0f) {
        maxSubSteps = static_cast<int>(subSteps);
    }
    stepSimulation(scaledStep, maxSubSteps, fixedStep);
    // Runs right after the simulation, so a body that flew off in this step is gone before the
    // next one starts.
    takeOutEscapedBodies();
}

void VxDiscreteDynamicsWorld::takeOutEscapedBodies()
{
    // Bodies are gathered first and taken out in a second loop, so takeOut() is free to change the
    // body list that the first loop walks.
    std::vector<VxComponentPhysics3D*> escaped;
    for (int index = 0; index < m_nonStaticRigidBodies.size(); ++index) {
        const btRigidBody* body = m_nonStaticRigidBodies[index];
        const VxBodyOwner* owner = VxBodyOwner::of(body);
        // A kinematic body follows its entity, whose place the guard keeps
        // within the bounds.
        if (owner == nullptr || owner->physics == nullptr || body->isStaticOrKinematicObject()) {
            continue;
        }
        // Bullet stops simulating a moving body whose box is too large for
        // its broadphase, silently: that body is out as well.
        const bool dropped = body->getActivationState() == DISABLE_SIMULATION;
        // One bad value out of position, linear or angular velocity is enough. A coordinate of 2e6
        // m is out, and so is NaN, which would otherwise spread to whatever the body touches.
        if ((dropped || !VxPhysicsGuard3D::usable(body->getWorldTransform().getOrigin(), VxPhysicsGuard3D::kLength) ||
             !VxPhysicsGuard3D::usable(body->getLinearVelocity(), VxPhysicsGuard3D::kSpeed) ||
             !VxPhysicsGuard3D::usable(body->getAngularVelocity(), VxPhysicsGuard3D::kSpeed))) {
            escaped.push_back(owner->physics);
        }
    }
    for (VxComponentPhysics3D* physics : escaped) {
        // The count doubles as the switch for logging: 0 means no line now, otherwise it is the
        // number of bodies since the last line. The body is taken out below in either case.
        if (const std::size_t escaped = escapedBodies_.count()) {
            // Either model may be missing, so each falls back to empty text and id 0 instead of
            // being dereferenced.
            const std::shared_ptr<VxModelComponent> model = physics->model();
            const VxEntityCc* entity = physics->ownerEntity();
            const std::shared_ptr<VxModel> entityModel = entity != nullptr ? entity->model() : nullptr;
            log("[VxDiscreteDynamicsWorld] body of %s %u \"%s\" (entity %s %u \"%s\") taken out of the simulation: it "
                "left the physics bounds of 1e6 m and 1e6 m/s (%zu taken out since the last line)",
                model ? model->className().c_str() : "", model ? model->id() : 0u, model ? model->name().c_str() : "",
                entityModel ? entityModel->className().c_str() : "", entityModel ? entityModel->id() : 0u,
                entityModel ? entityModel->name().c_str() : "", escaped);
        }
        physics->takeOut();
    }
}

bool VxDiscreteDynamicsWorld::roomForMovingBody(const VxModel* asking)
{
    // Must be asked before the body is added: at kMaxMovingBodies - 1 there is room for one more,
    // at kMaxMovingBodies there is none. Kinematic bodies count as well, being in the same Bullet
    // list. The asking model serves only the log line and may be null.
    if (getNonStaticRigidBodies().size() < kMaxMovingBodies) {
        return true;
    }
    if (const std::size_t refused = refusedBodies_.count()) {
        log("[VxDiscreteDynamicsWorld] body of %s %u \"%s\" refused: the world moves %d bodies, the most it takes "
            "(%zu refused since the last line)",
            asking != nullptr ? asking->className().c_str() : "", asking != nullptr ? asking->id() : 0u,
            asking != nullptr ? asking->name().c_str() : "", kMaxMovingBodies, refused);
    }
    return false;
}

void VxDiscreteDynamicsWorld::setGravity(const btVector3& gravity)
{
    if (!VxPhysicsGuard3D::usable(gravity, VxPhysicsGuard3D::kAcceleration)) {
        log("[VxDiscreteDynamicsWorld] gravity refused: not a finite vector of at most 1e4 m/s^2 a component");
        // The earlier gravity stays in force after a refusal.
        return;
    }
    // The qualified name calls Bullet's version; a plain call would come back to this method
    // without end.
    btDiscreteDynamicsWorld::setGravity(gravity);
}

bool VxDiscreteDynamicsWorld::checkSphereCollision(const btVector3& position, float radius,
                                                   const std::shared_ptr<VxModel>& asset)
{
    return sphereTest(position, radius, assetFilter(asset));
}

bool VxDiscreteDynamicsWorld::checkSphereCollision(const btVector3& position, float radius, const VxEntityCc* entity)
{
    return sphereTest(position, radius, entityFilter(entity));
}

bool VxDiscreteDynamicsWorld::checkSphereCollision(const btVector3& position, float radius, std::uint16_t mask,
                                                   std::uint16_t group)
{
    return sphereTest(position, radius, groupFilter(mask, group));
}

VxCollisionQueryResult VxDiscreteDynamicsWorld::sphereCollisions(const btVector3& position, float radius,
                                                                 const std::shared_ptr<VxModel>& asset)
{
    return sphereList(position, radius, assetFilter(asset));
}

VxCollisionQueryResult VxDiscreteDynamicsWorld::sphereCollisions(const btVector3& position, float radius,
                                                                 const VxEntityCc* entity)
{
    return sphereList(position, radius, entityFilter(entity));
}

VxCollisionQueryResult VxDiscreteDynamicsWorld::sphereCollisions(const btVector3& position, float radius,
                                                                 std::uint16_t mask, std::uint16_t group)
{
    return sphereList(position, radius, groupFilter(mask, group));
}

VxCollisionQueryResult VxDiscreteDynamicsWorld::rayTest(const btVector3& from, const btVector3& to,
                                                        const std::shared_ptr<VxModel>& asset)
{
    return rayList(from, to, assetFilter(asset));
}

VxCollisionQueryResult VxDiscreteDynamicsWorld::rayTest(const btVector3& from, const btVector3& to,
                                                        const VxEntityCc* entity)
{
    return rayList(from, to, entityFilter(entity));
}

VxCollisionQueryResult VxDiscreteDynamicsWorld::rayTest(const btVector3& from, const btVector3& to, std::uint16_t mask,
                                                        std::uint16_t group)
{
    return rayList(from, to, groupFilter(mask, group));
}

bool VxDiscreteDynamicsWorld::sphereTest(const btVector3& position, float radius, const VxQueryFilter& filter)
{
    // Refused input gives the same false as a free place, so a caller cannot tell the two apart.
    if (!usablePlace(position) || !usableRadius(radius)) {
        return false;
    }
    QuerySphere sphere(position, radius);
    CollisionCheckCallback callback(filter);
    // The sphere need not belong to the world: Bullet takes its box from the shape and transform
    // and tests what overlaps it. So the query adds nothing that would have to be removed again.
    contactTest(&sphere.object, callback);
    return callback.hit;
}

VxCollisionQueryResult VxDiscreteDynamicsWorld::sphereList(const btVector3& position, float radius,
                                                           const VxQueryFilter& filter)
{
    VxCollisionQueryResult result;
    if (!usablePlace(position) || !usableRadius(radius)) {
        return result;
    }
    QuerySphere sphere(position, radius);
    MultiCollisionCallback callback(filter, &sphere.object);
    contactTest(&sphere.object, callback);
    // Objects are sorted by owner only after Bullet has finished, so the callback itself just
    // collects pointers. The zero point is a filler, since a sphere query reports no place.
    for (const btCollisionObject* object : callback.objects) {
        addHit(result, object, btVector3(0.0f, 0.0f, 0.0f));
    }
    return result;
}

VxCollisionQueryResult VxDiscreteDynamicsWorld::rayList(const btVector3& from, const btVector3& to,
                                                        const VxQueryFilter& filter)
{
    VxCollisionQueryResult result;
    // A segment without length has no direction, and Bullet would divide by that length when it
    // normalises it.
    if (!usablePlace(from) || !usablePlace(to) || from == to) {
        return result;
    }
    RayTestCallback callback(filter, from, to);
    // Qualified because this class's own rayTest overloads hide the base method of that name.
    btCollisionWorld::rayTest(from, to, callback);
    // Hits stay in the order Bullet reported them, not by distance from the start, so a caller
    // that wants the nearest must compare the points.
    for (const auto& [object, point] : callback.hits) {
        addHit(result, object, point);
    }
    return result;
}
