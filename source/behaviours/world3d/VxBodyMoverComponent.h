#pragma once

#include "components/VxGraphComponent.h"

#include <LinearMath/btVector3.h>

class btRigidBody;
class VxComponentPhysics3D;

// The common frame of the 3D motion components: the physics component of
// the same container and velocities written to its body without waking it
// (a sleeping body therefore moves only when it is always active).
class VxBodyMoverComponent : public VxGraphComponent {
protected:
    // The first physics component of the container, or null.
    VxComponentPhysics3D* findPhysics() const;
    // The body of the physics component, or null.
    static btRigidBody* bodyOf(const VxComponentPhysics3D* physics);
    // Velocities that are not finite are not written.
    static void writeLinearVelocity(btRigidBody* body, const btVector3& velocity);
    static void writeAngularVelocity(btRigidBody* body, const btVector3& velocity);
};
