// Sensors of collision components in a running scene: what enters and
// leaves them, destroyed entities, disabling, and sensors among themselves.

#include "scene3d/physics/VxPhysicsFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks what a box sensor reports as static bodies enter it, leave it, are destroyed or find it
// disabled. SetUp places one sensor at the origin with a body on either side of it; each test then
// starts the scene, steps it with run and compares the sensor's messages with its overlapping set.
// The messages gather in a shared list, so a test that wants only the later ones clears collided()
// first.
class VxComponentCollisionTest : public VxPhysicsFixture {
protected:
    void SetUp() override
    {
        VxPhysicsFixture::SetUp();
        model_ = stillScene();
        sensor_ = sensor(model_, "Sensor", "kAll", engine::Vec3(0, 0, 0), engine::Vec3(2, 2, 2));
        first_ = body(model_, "First", "kStatic", engine::Vec3(-1, 0, 0));
        second_ = body(model_, "Second", "kStatic", engine::Vec3(1, 0, 0));
    }

    // The new position is set on the entity first and then carried to its physics body by the
    // sync, so the two calls must keep this order. The sensor notices only in a later step.
    void moveAway(VxScreenScene3D* scene, const std::shared_ptr<VxModelEntityAsset>& model)
    {
        entityOf(scene, model)->setPosition3D(engine::Vec3(0.0f, 1000.0f, 0.0f));
        physicsOf(scene, model)->syncBodyTransform();
    }

    std::shared_ptr<VxModelScene> model_;
    std::shared_ptr<VxModelEntityAsset> sensor_;
    std::shared_ptr<VxModelEntityAsset> first_;
    std::shared_ptr<VxModelEntityAsset> second_;
};

} // namespace

TEST_F(VxComponentCollisionTest, EntitiesEnterOneByOneAndLeaveTogether)
{
    VxScreenScene3D* scene = start(model_);
    run(scene, 1);
    // Both entered in one step: one true each, the last reported is kept.
    EXPECT_EQ(heard("Sensor"), (std::vector<std::string>{"Sensor 1", "Sensor 1"}));
    VxComponentCollision* sensor = sensorOf(scene, sensor_);
    EXPECT_EQ(sensor->overlapping().size(), 2u);
    VxEntityCc* last = sensor->collisionEntity();
    // Either body may be reported last, so the test accepts both.
    EXPECT_TRUE(last == entityOf(scene, first_) || last == entityOf(scene, second_));
    run(scene, 3);
    EXPECT_EQ(heard("Sensor").size(), 2u);

    // One leaves while the other stays: nothing.
    moveAway(scene, first_);
    run(scene, 3);
    EXPECT_EQ(heard("Sensor").size(), 2u);
    // The body that left is still listed: the set empties only when nothing is touching any more.
    EXPECT_EQ(sensor->overlapping().size(), 2u);
    // Neither reported: both leave with one false.
    moveAway(scene, second_);
    run(scene, 3);
    EXPECT_EQ(heard("Sensor"), (std::vector<std::string>{"Sensor 1", "Sensor 1", "Sensor 0"}));
    EXPECT_TRUE(sensor->overlapping().empty());
    EXPECT_EQ(sensor->collisionEntity(), nullptr);
}

TEST_F(VxComponentCollisionTest, ADestroyedEntityLeavesAtOnceAndDisablingSaysNothing)
{
    VxScreenScene3D* scene = start(model_);
    run(scene, 2);
    collided().clear();
    scene->removeEntity(entityOf(scene, first_), true);
    // No step is run between the removal and this check, so the false comes from the removal
    // itself, even though the second body is still inside.
    EXPECT_EQ(heard("Sensor"), (std::vector<std::string>{"Sensor 0"}));
    VxComponentCollision* sensor = sensorOf(scene, sensor_);
    EXPECT_EQ(sensor->overlapping().size(), 1u);

    collided().clear();
    sensor->setEnabled(false);
    EXPECT_FALSE(sensor->isInWorld());
    run(scene, 3);
    EXPECT_TRUE(heard("Sensor").empty());
    // The set survives disabling; that is why enabling again has nothing new to report.
    EXPECT_EQ(sensor->overlapping().size(), 1u);
    // Enabled again it finds the same entity inside: nothing new.
    sensor->setEnabled(true);
    run(scene, 3);
    EXPECT_TRUE(heard("Sensor").empty());
    // The sensor's group is bit 4 and its mask 3 covers bits 1 and 2. Since 4 & 3 is 0, one
    // sensor's mask rejects another's group.
    EXPECT_EQ(groupAndMask(sensor->ghost()), std::make_pair(4, 3));
}

TEST_F(VxComponentCollisionTest, SensorsNeverReportEachOther)
{
    // Same place and size as the first sensor, so they overlap completely and only filtering can
    // keep them apart.
    auto otherModel = sensor(model_, "Other", "kAll", engine::Vec3(0, 0, 0), engine::Vec3(2, 2, 2));
    VxScreenScene3D* scene = start(model_);
    run(scene, 2);
    VxComponentCollision* other = sensorOf(scene, otherModel);
    EXPECT_EQ(other->overlapping().size(), 2u);
    EXPECT_EQ(other->overlapping().count(entityOf(scene, sensor_)), 0u);
    EXPECT_EQ(sensorOf(scene, sensor_)->overlapping().count(entityOf(scene, otherModel)), 0u);
}
