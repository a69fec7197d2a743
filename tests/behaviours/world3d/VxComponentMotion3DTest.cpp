// The 3D motion components in a real physics world: timed pushes and
// velocity signals on a rigid body, and steering toward a target with and
// without a body.

#include "scene3d/physics/VxPhysicsFixture.h"

#include "behaviours/world3d/VxComponentMove3D.h"
#include "behaviours/world3d/VxComponentPhysics3DMove.h"
#include "models/components/VxModelComponentDistance.h"
#include "models/components/VxModelComponentFollow.h"
#include "models/components/VxModelComponentLevelPath.h"
#include "models/components/VxModelComponentMove3D.h"
#include "models/components/VxModelComponentParticles.h"
#include "models/components/VxModelComponentPhysics3DMove.h"
#include "models/components/VxModelComponentPostEffects.h"
#include "scene3d/VxMath3D.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for components that move an entity. A test adds them to the entity's asset with mover()
// before the scene is started, then sends signals straight to the running component.
class VxComponentMotion3DTest : public VxPhysicsFixture {
protected:
    template <typename Model>
    static std::shared_ptr<Model> mover(const std::shared_ptr<VxModelEntityAsset>& entity)
    {
        auto model = makeModel<Model>(entity->name() + " mover");
        // The component goes into the asset, from which the running entity gets its components, so
        // this has to happen before start().
        entity->asset()->addChild(model, true);
        return model;
    }

    static void sendVec3(VxComponent* component, const std::string& port, const engine::Vec3& value)
    {
        // Calls the receiver directly, with no sender and no connection. The port is the name of
        // an attribute of the component's own model.
        component->receiveVec3(nullptr, component->model()->attribute(port), value);
    }
    static void sendBool(VxComponent* component, const std::string& port, bool value)
    {
        // Same path as sendVec3(), but through the receiver for bools, which the "Enabled" switch
        // uses.
        component->receiveBool(nullptr, component->model()->attribute(port), value);
    }
};

void expectVelocity(const btVector3& actual, const btVector3& expected)
{
    // Compared axis by axis, so a failure names the axis that is off.
    EXPECT_NEAR(actual.x(), expected.x(), 1e-4f);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-4f);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-4f);
}

// For positions in node units, where 1e-3 is a fiftieth of a thousandth of a model unit.
void expectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

// Follows one push from off to on to run out, then repeats it with no duration and with an early
// stop. The velocity is reset by hand between the parts to see whether the push still writes it.
TEST_F(VxComponentMotion3DTest, ATimedPushSetsTheNamedAxesForItsDurationAndFalseStopsIt)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto crate = body(model, "Crate", "kDynamic", engine::Vec3(0, 0, 0));
    auto push = mover<VxModelComponentPhysics3DMove>(crate);
    setVec3(push, "Linear Velocity", engine::Vec3(0, 5, 0));
    // Half a step over three puts the end clearly between two updates: after three the push is
    // still on, after the fourth it is off. A whole number would leave that to float rounding.
    setFloat(push, "Duration", 3.5f * VxScreenScene3D::kFixedStep);
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    auto* move = componentOf<VxComponentPhysics3DMove>(scene, crate);
    btRigidBody* rigidBody = physicsOf(scene, crate)->rigidBody();
    ASSERT_TRUE(move != nullptr && rigidBody != nullptr);
    EXPECT_FALSE(move->isEnabled());

    // The x and z values are there to be kept. The push has 0 on those axes, which means leave
    // alone, so (3, 0, 4) becomes (3, 5, 4).
    rigidBody->setLinearVelocity(btVector3(3, 0, 4));
    sendBool(move, "Enabled", true);
    EXPECT_TRUE(move->isEnabled());
    run(scene, 3);
    EXPECT_TRUE(move->isEnabled());
    expectVelocity(rigidBody->getLinearVelocity(), btVector3(3, 5, 4));
    run(scene, 1);
    EXPECT_FALSE(move->isEnabled());
    // With y back at 0, two more updates show that the finished push no longer writes its 5.
    rigidBody->setLinearVelocity(btVector3(3, 0, 4));
    run(scene, 2);
    expectVelocity(rigidBody->getLinearVelocity(), btVector3(3, 0, 4));

    // "Duration" 0: one update; false stops a running push at once.
    setFloat(push, "Duration", 0.0f);
    sendBool(move, "Enabled", true);
    run(scene, 1);
    EXPECT_FALSE(move->isEnabled());
    expectVelocity(rigidBody->getLinearVelocity(), btVector3(3, 5, 4));
    // Long enough that the push cannot run out by itself, so the false signal is what ends it.
    setFloat(push, "Duration", 10.0f);
    sendBool(move, "Enabled", true);
    sendBool(move, "Enabled", false);
    rigidBody->setLinearVelocity(btVector3(3, 0, 4));
    run(scene, 1);
    expectVelocity(rigidBody->getLinearVelocity(), btVector3(3, 0, 4));
}

// Signals act at once, with no update between sending and checking. In contrast to the timed push,
// a 0 in the signal is written as well.
TEST_F(VxComponentMotion3DTest, VelocitySignalsReplaceAllAxesTurnedByTheEntityWhenAsked)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto crate = body(model, "Crate", "kDynamic", engine::Vec3(0, 0, 0));
    auto push = mover<VxModelComponentPhysics3DMove>(crate);
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    auto* move = componentOf<VxComponentPhysics3DMove>(scene, crate);
    btRigidBody* rigidBody = physicsOf(scene, crate)->rigidBody();
    VxEntityCc* entity = entityOf(scene, crate);
    ASSERT_TRUE(move != nullptr && rigidBody != nullptr);

    struct Case {
        bool affected;
        engine::Vec3 signal;
        btVector3 expected;
    };
    // The quarter turn about y takes +x to -z and +z to +x and leaves y as it is. The first two
    // cases keep the signal unturned although the entity is turned.
    const std::vector<Case> cases = {
        {false, engine::Vec3(0, 2, 0), btVector3(0, 2, 0)}, {false, engine::Vec3(1, 0, 0), btVector3(1, 0, 0)},
        {true, engine::Vec3(1, 0, 0), btVector3(0, 0, -1)}, {true, engine::Vec3(0, 0, 1), btVector3(1, 0, 0)},
        {true, engine::Vec3(0, 3, 0), btVector3(0, 3, 0)},
    };
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: the turned signal (1, 0, 0)
        // shows as 1001, the unturned (0, 2, 0) as 20.
        SCOPED_TRACE(c.signal.x + 10 * c.signal.y + 100 * c.signal.z + (c.affected ? 1000 : 0));
        setBool(push, "Affected Direction", c.affected);
        entity->setRotationQuat(engine::Quaternion(engine::Vec3(0, 1, 0), 1.5707964f));
        // No axis is 0 beforehand, so an axis that the signal failed to replace would show.
        rigidBody->setLinearVelocity(btVector3(3, 7, 4));
        sendVec3(move, "Linear Velocity", c.signal);
        expectVelocity(rigidBody->getLinearVelocity(), c.expected);
    }
    // "Affected Direction" is still on from the last case, but a spin about y is not changed by a
    // turn about y.
    sendVec3(move, "Angular Velocity", engine::Vec3(0, 1.5f, 0));
    expectVelocity(rigidBody->getAngularVelocity(), btVector3(0, 1.5f, 0));
    // Another target is ignored; the body was never woken by the writes.
    sendVec3(move, "Angular Velocity", engine::Vec3(0, 0, 0));
    sendVec3(move, "Duration", engine::Vec3(9, 9, 9));
    expectVelocity(rigidBody->getAngularVelocity(), btVector3(0, 0, 0));
}

TEST_F(VxComponentMotion3DTest, WithoutADynamicBodyTheEntityIsPutOnTheTargetEveryFrame)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto free = assetEntity(model, "Free");
    // 10 model units are the 500 node units expected further down.
    free->setPosition(engine::Vec3(10, 0, 0));
    auto platform = body(model, "Platform", "kKinematic", engine::Vec3(0, 4, 0));
    auto freeMove = mover<VxModelComponentMove3D>(free);
    auto platformMove = mover<VxModelComponentMove3D>(platform);
    setBool(platformMove, "Affected Direction", true);
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    VxEntityCc* freeEntity = entityOf(scene, free);
    VxEntityCc* platformEntity = entityOf(scene, platform);
    // No signal yet: held where it started.
    expectNear(freeEntity->getPosition3D(), engine::Vec3(500, 0, 0));

    auto* steering = componentOf<VxComponentMove3D>(scene, free);
    sendVec3(steering, "Position", engine::Vec3(0, 100, 0));
    sendVec3(steering, "Rotation", engine::Vec3(0, 90, 0));
    run(scene, 1);
    // The signal is an offset from the starting place, in node units: (500, 0, 0) plus (0, 100,
    // 0). The rotation signal is in degrees, and its 90 matches the 1.5707964 radians of the next
    // check.
    expectNear(freeEntity->getPosition3D(), engine::Vec3(500, 100, 0));
    EXPECT_LT(quaternionAngle(freeEntity->getRotationQuat(), engine::Quaternion(engine::Vec3(0, 1, 0), 1.5707964f)),
              1e-3f);
    // Moved away by hand, the entity is back after one update with no new signal. The target is
    // thus kept and does not build on the current place.
    freeEntity->setPosition3D(engine::Vec3(-7, -7, -7));
    run(scene, 1);
    expectNear(freeEntity->getPosition3D(), engine::Vec3(500, 100, 0));

    // A kinematic body's entity is placed too; the target is taken in its
    // starting frame.
    auto* kinematic = componentOf<VxComponentMove3D>(scene, platform);
    sendVec3(kinematic, "Position", engine::Vec3(30, 0, 0));
    run(scene, 1);
    // The start at y 4 is 200 node units, and the offset adds 30 in x. The starting frame is not
    // turned, so "Affected Direction" leaves the offset as it is.
    expectNear(platformEntity->getPosition3D(), engine::Vec3(30, 200, 0));
}

// Here the component sets velocities and leaves the placing to the simulation, so the checks read
// the body and not the entity. The mover keeps its default attributes.
TEST_F(VxComponentMotion3DTest, ADynamicBodyIsSteeredWithVelocitiesScaledByForce)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto crate = body(model, "Crate", "kDynamic", engine::Vec3(0, 0, 0));
    mover<VxModelComponentMove3D>(crate);
    VxScreenScene3D* scene = start(model);
    run(scene, 1);
    auto* steering = componentOf<VxComponentMove3D>(scene, crate);
    btRigidBody* rigidBody = physicsOf(scene, crate)->rigidBody();
    ASSERT_TRUE(steering != nullptr && rigidBody != nullptr);
    sendVec3(steering, "Position", engine::Vec3(0, 0, 50));
    run(scene, 1);
    EXPECT_NEAR(rigidBody->getLinearVelocity().z(), 10.0f, 1e-3f);
    // The length equals the z part, so nothing goes into x or y.
    EXPECT_NEAR(rigidBody->getLinearVelocity().length(), 10.0f, 1e-3f);
    // A quarter turn about y left: half its Euler angles in degrees.
    sendVec3(steering, "Rotation", engine::Vec3(0, 90, 0));
    run(scene, 1);
    // Half of the 90 degrees still to turn, written as the angular velocity about y.
    EXPECT_NEAR(rigidBody->getAngularVelocity().y(), 45.0f, 0.5f);
}

// Puts all these components on one entity to see that they run side by side and can be destroyed
// together when the fixture ends the scene.
TEST_F(VxComponentMotion3DTest, AnEntityWithEveryMotionPathAndEffectKindRunsAndGoes)
{
    std::shared_ptr<VxModelScene> model = stillScene();
    auto crate = body(model, "Crate", "kDynamic", engine::Vec3(0, 0, 0));
    mover<VxModelComponentPhysics3DMove>(crate);
    mover<VxModelComponentMove3D>(crate);
    mover<VxModelComponentLevelPath>(crate);
    mover<VxModelComponentDistance>(crate);
    mover<VxModelComponentFollow>(crate);
    mover<VxModelComponentParticles>(crate);
    setBool(mover<VxModelComponentPostEffects>(crate), "Enabled", true);
    VxScreenScene3D* scene = start(model);
    run(scene, 5);
    auto* container = dynamic_cast<VxCompound*>(entityOf(scene, crate));
    ASSERT_NE(container, nullptr);
    // Seven components are added here; the other two come with body().
    EXPECT_EQ(container->components().size(), 9u);
}
