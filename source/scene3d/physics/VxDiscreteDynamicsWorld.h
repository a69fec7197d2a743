#pragma once

#include "core/VxLineRate.h"
#include "scene3d/physics/VxCollisionQueryResult.h"
#include "script/VxJsObject.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstdint>
#include <memory>

class VxEntityCc;
class VxModel;

// The rigid-body world of one 3D scene: a Bullet discrete dynamics world
// with three values that scale each step, and the queries scripts use to ask
// what lies at a place. The scene creates it with its dispatcher,
// broadphase, solver and collision configuration (which it also frees, after
// the world) and steps it once per frame.
//
// Queries take one of three filters: an entity (objects of its components),
// an asset model (objects of the components of entities of that asset, any
// instance) or a collision group and mask (Bullet's own test). They add
// nothing to the world. From the entity and asset filters only objects of a
// physics or collision component pass; the group-and-mask filter lets any
// object pass, so the yes/no test may answer true for an object the lists
// leave out (the ground, level paths).
class VxDiscreteDynamicsWorld : public btDiscreteDynamicsWorld, public VxJsObject {
public:
    // Multiplier of the frame time fed to a step.
    float timeWarp = 1.0f;
    // Most fixed sub-steps of one step, truncated toward zero when used.
    float subSteps = 1.0f;
    // Multiplier of the frame time that gives the fixed sub-step.
    float timeStep = 1.0f;

    // Makes the script twin of the class "Physics World" when the script
    // host runs.
    VxDiscreteDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                            btCollisionConfiguration* configuration);
    // Logs "[VxDiscreteDynamicsWorld] <n> objects left" when collision
    // objects or constraints are still in the world: their owners should have
    // taken them out first.
    ~VxDiscreteDynamicsWorld() override;

    // One frame of dt seconds: Bullet's step of dt x timeWarp with at most
    // subSteps fixed sub-steps of dt x timeStep (at most 20). Nothing when
    // either product is not a finite positive number, when timeWarp or
    // timeStep lies outside 0.1 to 10, or once the player is asked to stop
    // or its window to close.
    // Then every body that left the physics bounds (an origin beyond 1e6 m,
    // a speed beyond 1e6 m/s or rad/s, a box Bullet stopped simulating) is
    // taken out (VxComponentPhysics3D::takeOut), one line a second at most
    // naming it: no value beyond the bounds reaches a script or the entity.
    void step(float dt);

    // The most moving bodies the world takes: bodies piled at one place
    // are tested pair by pair in every step, 3,000 of them make 4.5 million
    // candidate pairs (about a tenth of a second); a scene of the tool's
    // size moves a few hundred.
    static constexpr int kMaxMovingBodies = 3000;
    // Whether one more moving body may enter; when not, one line a second
    // at most names the component model that asked.
    bool roomForMovingBody(const VxModel* asking);

    // A gravity that is not finite or beyond 1e4 m/s^2 a component is
    // refused with one line (the old one stays).
    void setGravity(const btVector3& gravity) override;

    // Whether an object that passes the filter touches the sphere. False,
    // asking nothing, for a position that is not finite or a radius that is
    // not a finite number above 0, or either beyond 1e6 m.
    bool checkSphereCollision(const btVector3& position, float radius, const std::shared_ptr<VxModel>& asset);
    bool checkSphereCollision(const btVector3& position, float radius, const VxEntityCc* entity);
    bool checkSphereCollision(const btVector3& position, float radius, std::uint16_t mask, std::uint16_t group);

    // Every body and sensor that passes the filter and touches the sphere;
    // empty lists where checkSphereCollision answers false without asking.
    VxCollisionQueryResult sphereCollisions(const btVector3& position, float radius,
                                            const std::shared_ptr<VxModel>& asset);
    VxCollisionQueryResult sphereCollisions(const btVector3& position, float radius, const VxEntityCc* entity);
    VxCollisionQueryResult sphereCollisions(const btVector3& position, float radius, std::uint16_t mask,
                                            std::uint16_t group);

    // Every body and sensor that passes the filter and that the segment
    // crosses, with its hit points, in the world's report order (not sorted
    // by distance). Empty lists, asking nothing, when from and to coincide or
    // either is not finite or beyond 1e6 m.
    VxCollisionQueryResult rayTest(const btVector3& from, const btVector3& to, const std::shared_ptr<VxModel>& asset);
    VxCollisionQueryResult rayTest(const btVector3& from, const btVector3& to, const VxEntityCc* entity);
    VxCollisionQueryResult rayTest(const btVector3& from, const btVector3& to, std::uint16_t mask, std::uint16_t group);

    // Bullet's own ray test (the base's name is hidden by the forms above).
    using btCollisionWorld::rayTest;

    // The filter the three forms share: a mask of exactly kAssetFilterMask
    // marks the asset form.
    struct VxQueryFilter {
        static constexpr std::uint16_t kAssetFilterMask = 8;
        std::uint16_t group = 1;
        std::uint16_t mask = 0xFFFF;
        std::shared_ptr<VxModel> asset;
        const VxEntityCc* entity = nullptr;

        // Whether the object of the proxy passes.
        bool passes(const btBroadphaseProxy* proxy) const;
    };

private:
    void takeOutEscapedBodies();

    // Refused moving bodies and bodies taken out, each told once a second
    // at most.
    VxLineRate refusedBodies_;
    VxLineRate escapedBodies_;
    bool sphereTest(const btVector3& position, float radius, const VxQueryFilter& filter);
    VxCollisionQueryResult sphereList(const btVector3& position, float radius, const VxQueryFilter& filter);
    VxCollisionQueryResult rayList(const btVector3& from, const btVector3& to, const VxQueryFilter& filter);
};
