#pragma once

#include "script/VxJsObject.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

// The rigid-body world of one 3D scene: a Bullet discrete dynamics world
// with three values that scale each step. The scene creates it with its
// dispatcher, broadphase, solver and collision configuration (which it also
// frees, after the world) and steps it once per frame.
//
// The script twin handle stays empty until the script class of the world
// exists.
class VxDiscreteDynamicsWorld : public btDiscreteDynamicsWorld, public VxJsObject {
public:
    // Multiplier of the frame time fed to a step.
    float timeWarp = 1.0f;
    // Most fixed sub-steps of one step, truncated toward zero when used.
    float subSteps = 1.0f;
    // Multiplier of the frame time that gives the fixed sub-step.
    float timeStep = 1.0f;

    VxDiscreteDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                            btCollisionConfiguration* configuration);
    // Logs "[VxDiscreteDynamicsWorld] <n> objects left" when collision
    // objects or constraints are still in the world: their owners should have
    // taken them out first.
    ~VxDiscreteDynamicsWorld() override;

    // One frame of dt seconds: Bullet's step of dt x timeWarp with at most
    // subSteps fixed sub-steps of dt x timeStep. Nothing when either product
    // is not a finite positive number.
    void step(float dt);
};
