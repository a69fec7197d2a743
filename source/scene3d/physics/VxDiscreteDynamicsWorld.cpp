#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

#include "core/VxLog.h"

#include <cmath>
#include <limits>

VxDiscreteDynamicsWorld::VxDiscreteDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                                 btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration)
{
}

VxDiscreteDynamicsWorld::~VxDiscreteDynamicsWorld()
{
    releaseJsObject();
    const int left = getNumCollisionObjects() + getNumConstraints();
    if (left > 0) {
        log("[VxDiscreteDynamicsWorld] %d objects left", left);
    }
}

void VxDiscreteDynamicsWorld::step(float dt)
{
    const float scaledStep = dt * timeWarp;
    const float fixedStep = dt * timeStep;
    auto positive = [](float value) { return std::isfinite(value) && value > 0.0f; };
    if (!positive(scaledStep) || !positive(fixedStep)) {
        return;
    }
    // Truncated toward zero; a count beyond an int (or not a number) is capped.
    int maxSubSteps = 0;
    if (subSteps >= static_cast<float>(std::numeric_limits<int>::max())) {
        maxSubSteps = std::numeric_limits<int>::max();
    } else if (subSteps > 0.0f) {
        maxSubSteps = static_cast<int>(subSteps);
    }
    stepSimulation(scaledStep, maxSubSteps, fixedStep);
}
