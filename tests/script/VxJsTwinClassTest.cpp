/*
 * Checks for four physics classes that a live native object's script twin has the expected class
 * and leads back to its native. One table drives the same checks over the four, and the world's
 * twin is then looked up once more after the world is deleted.
 */
#include "script/api/VxJsTwinClass.h"

#include "ScriptHostFixture.h"
#include "components/physics/VxComponentCollision.h"
#include "components/physics/VxComponentPhysics3D.h"
#include "scene3d/entities/VxEntityLinkerCc.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"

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
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world is built on the four stack objects above, so it has to be deleted before they go
    // out of scope.
    auto* world = new VxDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration);
    auto* physics = new VxComponentPhysics3D();
    auto* sensor = new VxComponentCollision();
    auto* linker = new VxEntityLinkerCc(nullptr, nullptr);
    // The native is held twice because its VxJsObject base may lie at another address than the
    // whole object, which is what nativeOf must give.
    struct Twin {
        VxJsObject* native;
        void* expected;
        const VxJsTwinClass& twinClass;
    };
    const Twin twins[] = {
        {world, world, VxJsTwinClass::physicsWorld()},
        {physics, physics, VxJsTwinClass::componentPhysics3D()},
        {sensor, sensor, VxJsTwinClass::componentCollision()},
        {linker, linker, VxJsTwinClass::linker()},
    };
    JS::RootedObject twin(cx());
    for (const Twin& entry : twins) {
        twin = entry.native->jsObject();
        ASSERT_TRUE(twin);
        EXPECT_EQ(JS::GetClass(twin), entry.twinClass.jsClass());
        EXPECT_EQ(entry.twinClass.nativeOf(twin), entry.expected);
    }
    // Taken before the delete, while the world can still be asked.
    twin = world->jsObject();
    delete world;
    EXPECT_EQ(VxJsTwinClass::physicsWorld().nativeOf(twin), nullptr);
    delete physics;
    delete sensor;
    linker->release();
}
