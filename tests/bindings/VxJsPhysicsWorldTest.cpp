/*
 * Checks that physics objects and linkers create a script twin of the right class which points
 * back to them, and that the twin of a deleted physics world no longer yields a native object. One
 * table drives the same checks for the four types.
 */
#include "bindings/VxJsPhysicsWorld.h"

#include "behaviours/world3d/VxComponentCollision.h"
#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsComponentCollision.h"
#include "bindings/VxJsComponentPhysics3D.h"
#include "bindings/VxJsLinker.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "support/ScriptHostFixture.h"

#include <btBulletDynamicsCommon.h>
#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

#include <memory>

TEST_F(ScriptHostTest, ThePhysicsObjectsHaveTwinsOfTheirClassesWhileTheyLive)
{
    bool ok = false;
    EXPECT_EQ(run("log(typeof ComponentPhysics3D, typeof ComponentCollision, typeof Linker, "
                  "typeof globalThis['Physics World']);",
                  &ok),
              "JS Log: function function function function \n");
    EXPECT_TRUE(ok);

    JSAutoRealm realm(cx(), host()->global());
    // The world keeps pointers to these four parts and uses them while it is destroyed. As locals
    // they live until the end of the test, after the world has been deleted.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    auto* world = new VxDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration);
    auto* physics = new VxComponentPhysics3D();
    auto* sensor = new VxComponentCollision();
    auto* linker = new VxEntityLinkerCc(nullptr, nullptr);
    // The address is stored twice because converting to the VxJsObject base may shift the pointer,
    // while the twin's private value is compared with the address of the full object.
    struct Twin {
        VxJsObject* native;
        void* expected;
        const JSClass* jsClass;
    };
    const Twin twins[] = {
        {world, world, VxJsPhysicsWorld::jsClass()},
        {physics, physics, VxJsComponentPhysics3D::jsClass()},
        {sensor, sensor, VxJsComponentCollision::jsClass()},
        {linker, linker, VxJsLinker::jsClass()},
    };
    // One root is reused for all twins and keeps the current one alive across engine calls.
    JS::RootedObject twin(cx());
    for (const Twin& entry : twins) {
        twin = entry.native->jsObject();
        ASSERT_TRUE(twin);
        EXPECT_EQ(JS::GetClass(twin), entry.jsClass);
        EXPECT_EQ(VxJsClass::privateOf(twin, entry.jsClass), entry.expected);
    }
    // Fetched again because the loop left the linker's twin in the root. It must be taken before
    // the delete, so that the script object outlives its native one.
    twin = world->jsObject();
    delete world;
    EXPECT_EQ(VxJsPhysicsWorld::nativeOf(twin), nullptr);
    delete physics;
    delete sensor;
    // The linker is reference counted, so it is released where the others are deleted.
    linker->release();
}
