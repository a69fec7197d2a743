// The physics world's queries (spheres and segments through the three
// filters) and its time values, in a running scene and in a world of its
// own.

#include "scene3d/physics/VxPhysicsFixture.h"

#include "core/VxLog.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Asks the physics world for spheres and segments in scenes built with the fixture, and steps bare
// worlds to check its time values and gravity. A query is narrowed by a pair of filter numbers, by
// an entity or by an asset, and its result keeps bodies and sensors in separate lists. The time
// checks use CountingWorld, whose tick callback counts the sub-steps that each step() really ran.
class VxDiscreteDynamicsWorldTest : public VxPhysicsFixture {};

// A world of its own, without gravity, counting its sub-steps.
struct CountingWorld {
    CountingWorld() : world(&dispatcher, &broadphase, &solver, &configuration)
    {
        world.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        // Bullet calls this after each internal sub-step and hands back the address of ticks as
        // user info. The world also points at its sibling members, so the struct has to stay where
        // it was built.
        world.setInternalTickCallback(
            [](btDynamicsWorld* at, btScalar) { ++*static_cast<int*>(at->getWorldUserInfo()); }, &ticks);
    }

    // The order of the members matters: the world takes pointers to the four parts above it, so
    // they must be built before it and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    VxDiscreteDynamicsWorld world;
    int ticks = 0;
};

// Keeps order and duplicates, so the size counts hits and not distinct components.
std::vector<const VxComponent*> componentsOf(const std::vector<VxCollisionQueryHit>& hits)
{
    std::vector<const VxComponent*> found;
    for (const VxCollisionQueryHit& hit : hits) {
        found.push_back(hit.component);
    }
    return found;
}

} // namespace

TEST_F(VxDiscreteDynamicsWorldTest, SpheresAndSegmentsThroughEachFilter)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto crate = body(model, "Crate", "kStatic", engine::Vec3(0, 0, 0));
    auto twin = child<VxModelEntityAsset>(model, "Twin");
    // Sharing the crate's asset gives the twin a body of its own from the same component model,
    // with its box from x = 2.5 to 3.5.
    twin->setAsset(crate->asset());
    twin->setPosition(engine::Vec3(3, 0, 0));
    auto gate = sensor(model, "Gate", "kAll", engine::Vec3(0, 0, 3));
    auto plain = assetEntity(model, "Plain");
    plain->setPosition(engine::Vec3(0, 0, -3));
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    VxDiscreteDynamicsWorld* world = scene->physicsWorld();
    const VxComponent* crateBody = physicsOf(scene, crate);
    const VxComponent* twinBody = physicsOf(scene, twin);
    ASSERT_NE(twinBody, nullptr);

    // A stand-in ground (a static body whose owner is its entity).
    StandInObject ground(world, VxBodyOwner{nullptr, nullptr, nullptr, entityOf(scene, plain)}, btVector3(10, 0, 0),
                         btVector3(0.5f, 0.5f, 0.5f), 2, 5);

    EXPECT_TRUE(world->checkSphereCollision(btVector3(10, 0, 0), 0.6f, 7, 1));
    // The ground's owner record names an entity but no component, so the check above reports a hit
    // while both lists stay empty.
    VxCollisionQueryResult onGround = world->sphereCollisions(btVector3(10, 0, 0), 0.6f, 7, 1);
    EXPECT_TRUE(onGround.bodies.empty());
    EXPECT_TRUE(onGround.sensors.empty());

    // An entity without body or sensor: nothing, even where it stands.
    EXPECT_FALSE(world->checkSphereCollision(btVector3(0, 0, -3), 5.0f, entityOf(scene, plain)));
    // The sphere also reaches the crate, whose near face is 2.5 away, so an empty answer shows
    // that other entities' bodies are not counted.
    EXPECT_TRUE(world->sphereCollisions(btVector3(0, 0, -3), 5.0f, entityOf(scene, plain)).bodies.empty());
    EXPECT_TRUE(world->checkSphereCollision(btVector3(0, 0, 0), 0.6f, entityOf(scene, crate)));

    // The asset filter meets every instance of the asset; a sensor lands in
    // its own list.
    const VxCollisionQueryResult near = world->sphereCollisions(btVector3(1.5f, 0, 0), 1.6f, crate->asset());
    // The sphere spans x from -0.1 to 3.1 and so reaches the crate's face at 0.5 and the twin's at
    // 2.5.
    EXPECT_EQ(componentsOf(near.bodies).size(), 2u);
    EXPECT_TRUE(world->checkSphereCollision(btVector3(1.5f, 0, 0), 1.6f, crate->asset()));
    const VxCollisionQueryResult atGate = world->sphereCollisions(btVector3(0, 0, 3), 0.6f, 7, 1);
    EXPECT_TRUE(atGate.bodies.empty());
    EXPECT_EQ(componentsOf(atGate.sensors), (std::vector<const VxComponent*>{sensorOf(scene, gate)}));

    // A segment through both bodies lists each with its own hit point.
    const VxCollisionQueryResult line = world->rayTest(btVector3(-5, 0, 0), btVector3(5, 0, 0), 7, 1);
    // The segment ends at x = 5, short of the ground, whose box begins at 9.5.
    ASSERT_EQ(line.bodies.size(), 2u);
    for (const VxCollisionQueryHit& hit : line.bodies) {
        // The segment enters each box at its left face: 0 - 0.5 for the crate, 3 - 0.5 for the
        // twin. The hits may come in either order.
        const float expectedX = hit.component == crateBody ? -0.5f : 2.5f;
        EXPECT_TRUE(hit.component == crateBody || hit.component == twinBody);
        EXPECT_NEAR(hit.point.x(), expectedX, 0.05f);
    }

    // Asked nothing: a point segment, an end or a radius that is not usable.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // This point lies inside the crate, so only the refusal of a segment without length explains
    // the empty list.
    EXPECT_TRUE(world->rayTest(btVector3(0, 0, 0), btVector3(0, 0, 0), 7, 1).bodies.empty());
    EXPECT_TRUE(world->rayTest(btVector3(-5, 0, 0), btVector3(nan, 0, 0), 7, 1).bodies.empty());
    // Also at the crate's centre, where a usable radius does hit.
    EXPECT_FALSE(world->checkSphereCollision(btVector3(0, 0, 0), 0.0f, 7, 1));
    EXPECT_FALSE(world->checkSphereCollision(btVector3(0, 0, 0), nan, 7, 1));
    EXPECT_TRUE(world->sphereCollisions(btVector3(nan, 0, 0), 1.0f, 7, 1).bodies.empty());
}

TEST_F(VxDiscreteDynamicsWorldTest, AMeshBodyIsListedOncePerContactPoint)
{
    // Eight triangles around the origin in the ground plane.
    const std::vector<engine::Vec3> positions = {{-1, 0, -1}, {0, 0, -1}, {1, 0, -1}, {-1, 0, 0}, {0, 0, 0},
                                                 {1, 0, 0},   {-1, 0, 1}, {0, 0, 1},  {1, 0, 1}};
    // The vertices form a 3 by 3 grid with number 4 at the origin. Six of the eight triangles
    // share it; the other two, at opposite corners, are about 0.71 away and out of reach of a
    // sphere of radius 0.5.
    CachedMesh mesh(positions, {0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5, 3, 6, 4, 4, 6, 7, 4, 7, 5, 5, 7, 8});
    std::shared_ptr<VxModelScene> model = sceneModel();
    auto floor = body(model, "Floor", "kStatic", engine::Vec3(0, 0, 0), engine::Vec3(1, 1, 1));
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    VxComponentPhysics3D* physics = physicsOf(scene, floor);
    // body() builds a cube, so the running component is switched to the mesh and its shape
    // rebuilt.
    physics->shapeSettings().kind = "kMeshShape";
    physics->shapeSettings().mesh = mesh.model();
    physics->rebuildShape();
    ASSERT_EQ(physics->rigidBody()->getCollisionShape()->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
    const VxCollisionQueryResult found = scene->physicsWorld()->sphereCollisions(btVector3(0, 0, 0), 0.5f, 7, 1);
    // Only a lower bound, since the number of contact points is up to Bullet; more than one is
    // enough to show that hits are not merged per body.
    EXPECT_GE(found.bodies.size(), 2u);
    for (const VxCollisionQueryHit& hit : found.bodies) {
        EXPECT_EQ(hit.component, physics);
        // The shared vertex is the sphere's centre, so each contact falls exactly on it.
        EXPECT_EQ(hit.point, btVector3(0, 0, 0));
    }
}

TEST(VxDiscreteDynamicsWorldTimeTest, SubStepsAndTheTimeValuesScaleEachStep)
{
    CountingWorld capped;
    capped.world.timeWarp = 3.0f;
    capped.world.subSteps = 2.9f;
    capped.world.step(1.0f / 60.0f);
    // The warp stretches the frame to 3/60 s, enough for three sub-steps of 1/60 s, but the limit
    // of 2.9 counts as 2.
    EXPECT_EQ(capped.ticks, 2);

    CountingWorld variable;
    variable.world.subSteps = 0.5f; // no fixed sub-step: one step of the scaled time
    variable.world.step(1.0f / 60.0f);
    EXPECT_EQ(variable.ticks, 1);

    // Warp and step 0.5: half the speed, one sub-step per frame.
    float travelled[2] = {};
    for (int index = 0; index < 2; ++index) {
        CountingWorld moving;
        // With 0.5 for both, a frame brings 1/120 s and a sub-step takes 1/120 s, so the count
        // stays at one per frame.
        moving.world.timeWarp = moving.world.timeStep = index == 0 ? 1.0f : 0.5f;
        btSphereShape shape(0.5f);
        btVector3 inertia;
        shape.calculateLocalInertia(1.0f, inertia);
        btRigidBody ball(1.0f, nullptr, &shape, inertia);
        ball.setLinearVelocity(btVector3(1, 0, 0));
        // Without damping or gravity the ball keeps its speed of 1, so the distance travelled
        // equals the simulated time.
        ball.setDamping(0.0f, 0.0f);
        moving.world.addRigidBody(&ball);
        for (int frame = 0; frame < 60; ++frame) {
            moving.world.step(1.0f / 60.0f);
        }
        EXPECT_EQ(moving.ticks, 60);
        travelled[index] = ball.getWorldTransform().getOrigin().x();
        // The world holds only a pointer to the ball, which is destroyed before the world at the
        // end of this pass.
        moving.world.removeRigidBody(&ball);
    }
    // 60 frames of 1/60 s make 1 unit, and 60 of 1/120 s make 0.5.
    EXPECT_NEAR(travelled[0], 1.0f, 1e-3f);
    EXPECT_NEAR(travelled[1], 0.5f, 1e-3f);

    // A gravity that is not finite is refused.
    CountingWorld refusing;
    std::vector<std::string> log;
    std::vector<std::string>* before = captureLogLines(&log);
    refusing.world.setGravity(btVector3(0, std::numeric_limits<float>::infinity(), 0));
    captureLogLines(before);
    // The zero gravity set in the constructor is still in force, and the refusal logs exactly one
    // line.
    EXPECT_EQ(refusing.world.getGravity(), btVector3(0, 0, 0));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(VxDiscreteDynamicsWorldTest, QueriesBeyondThePhysicsBoundsAskNothing)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    body(model, "Crate", "kStatic", engine::Vec3(0, 0, 0));
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    VxDiscreteDynamicsWorld* world = scene->physicsWorld();
    // A size of 1e6 is still answered, for a radius as for the ends of a segment.
    ASSERT_TRUE(world->checkSphereCollision(btVector3(0, 0, 0), 1e6f, 7, 1));
    EXPECT_EQ(world->rayTest(btVector3(-1e6f, 0, 0), btVector3(1e6f, 0, 0), 7, 1).bodies.size(), 1u);

    // The larger sphere still encloses the crate, so the answer is no because of its size and not
    // for want of a body.
    EXPECT_FALSE(world->checkSphereCollision(btVector3(0, 0, 0), 2e6f, 7, 1));
    // 3e38 is still a finite float, so a test for finite values alone would let it through.
    EXPECT_FALSE(world->checkSphereCollision(btVector3(0, 3e38f, 0), 1.0f, 7, 1));
    EXPECT_TRUE(world->sphereCollisions(btVector3(0, 0, 0), 1e38f, 7, 1).bodies.empty());
    // This segment runs through the crate too, and the square of its length would overflow a
    // float.
    EXPECT_TRUE(world->rayTest(btVector3(-1e38f, 0, 0), btVector3(1e38f, 0, 0), 7, 1).bodies.empty());
}
