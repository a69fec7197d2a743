/*
 * Checks the base entity node on its own, built straight from a model with no scene around it. A
 * test changes the model or steps the entity with update, then reads the node's transform, its
 * visibility, its animation time or the transform handed to the physics. Entities are reference
 * counted, so EntityHandle gives up the test's reference at the end of the scope; the listener
 * test releases its entity by hand because it checks what happens then. Model positions appear on
 * the node times 50, and the physics transform goes back to model units.
 */
#include "scene3d/entities/VxEntityCc.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeInt.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Camera.h"
#include "models/entities/VxModelEntity.h"
#include "models/entities/VxModelEntityLabel.h"
#include "scene3d/VxMath3D.h"
#include "support/VxModelSupport.h"

#include <LinearMath/btTransform.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using engine::Vec3;

namespace {

// Entities are engine nodes: each test's entity is released at its end.
struct EntityHandle {
    // Takes over the one reference that a new node starts with. A handle must not be copied, as
    // both copies would release the same entity.
    explicit EntityHandle(const std::shared_ptr<VxModelEntity>& model) : entity(new VxEntityCc(model, nullptr)) {}
    ~EntityHandle()
    {
        if (entity != nullptr) {
            entity->release();
        }
    }
    VxEntityCc* operator->() const { return entity; }
    VxEntityCc* entity;
};

// A label model serves as a plain entity model here; the tests pair it with the base VxEntityCc,
// so nothing specific to labels is involved.
std::shared_ptr<VxModelEntity> entityModel(const std::string& name = "Entity")
{
    return makeModel<VxModelEntityLabel>(name);
}

// The cast is unchecked: the name must belong to an existing attribute of this very type. The same
// goes for setInt.
void setBool(const std::shared_ptr<VxModelEntity>& model, const char* name, bool value)
{
    static_cast<VxAttributeBool*>(model->attribute(name))->setValue(value, false);
}

void setInt(const std::shared_ptr<VxModelEntity>& model, const char* name, int value)
{
    static_cast<VxAttributeInt*>(model->attribute(name))->setValue(value, false);
}

} // namespace

TEST(VxEntityCcTest, TakesTheModelsTransformAndFollowsItsChanges)
{
    std::shared_ptr<VxModelEntity> model = entityModel();
    model->setPosition(Vec3(1.0f, 2.0f, 3.0f));
    model->setRotation(Vec3(0.0f, 0.0f, 90.0f));
    EntityHandle entity(model);
    EXPECT_EQ(entity->getPosition3D(), Vec3(50.0f, 100.0f, 150.0f));
    EXPECT_EQ(entity->getRotationQuat(), quaternionFromRotation(0.0f, 0.0f, 90.0f));
    EXPECT_TRUE(entity->isVisible());
    EXPECT_FALSE(entity->isAnimated());

    // From here on nothing is rebuilt or updated: the entity has to pick up each change of the
    // model by itself, at once.
    setBool(model, "Hidden", true);
    EXPECT_FALSE(entity->isVisible());
    model->setScale(Vec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(Vec3(entity->getScaleX(), entity->getScaleY(), entity->getScaleZ()), Vec3(2.0f, 3.0f, 4.0f));
    model->setPosition(Vec3(-1.0f, 0.0f, 0.5f));
    EXPECT_EQ(entity->getPosition3D(), Vec3(-50.0f, 0.0f, 25.0f));
    EXPECT_EQ(entity->model(), model);
}

TEST(VxEntityCcTest, KeyframesLoopOnceTheirDurationIsReachedAndCountOnOtherwise)
{
    for (const bool looped : {true, false}) {
        SCOPED_TRACE(looped);
        std::shared_ptr<VxModelEntity> model = entityModel();
        model->addPositionKey(Vec3(0.0f, 0.0f, 0.0f), 0.0f);
        model->addPositionKey(Vec3(2.0f, 0.0f, 0.0f), 1.0f);
        setBool(model, "Looped", looped);
        setInt(model, "Duration", 30);
        EntityHandle entity(model);
        ASSERT_TRUE(entity->isAnimated());
        // 60 steps of 1/60 second make one second, exactly the duration of 30 frames at 30 frames
        // per second.
        for (int step = 0; step < 60; ++step) {
            entity->update(1.0f / 60.0f);
        }
        if (looped) {
            // One second of 30 frames: a whole loop, give or take the float
            // steps' rounding; the next step wraps round.
            const float time = entity->animationTime();
            // Rounding may leave the sum just short of the end or just past it. The smaller
            // distance to either end accepts both 0.99999 and 0.00001.
            EXPECT_LT(std::min(time, 1.0f - time), 1e-4f) << time;
            entity->update(1.0f / 60.0f);
            // One more step of 1/60, about 0.017, after the wrap stays below 1/30; without a wrap
            // the time would be near 1.017.
            EXPECT_LT(entity->animationTime(), 1.0f / 30.0f);
        } else {
            EXPECT_NEAR(entity->animationTime(), 1.0f, 1e-4f);
            // Without looping the time runs on past the last key: 1 + 0.5 = 1.5.
            entity->update(0.5f);
            EXPECT_NEAR(entity->animationTime(), 1.5f, 1e-4f);
        }
        // The node shows the model's value plus the offset at that time.
        EXPECT_NEAR(entity->getPosition3D().x, model->positionAt(entity->animationTime()).x * 50.0f, 1e-3f);
    }
}

TEST(VxEntityCcTest, OnlyTheOriginCountsForVisibilityAndNoCameraSeesNothing)
{
    engine::AutoreleasePool pool;
    // Looking down -z from the origin, 90 degrees wide: at depth 100 the view
    // ends 100 units to each side.
    engine::Camera* camera = engine::Camera::createPerspective(90.0f, 1.0f, 1.0f, 1000.0f);
    std::shared_ptr<VxModelEntity> inside = entityModel();
    // 1.98 * 50 = 99 lies just inside the edge of 100 at depth 2 * 50 = 100, while 2.02 * 50 = 101
    // below lies just outside. The narrow gap shows that the origin alone decides, with no
    // allowance for size.
    inside->setPosition(Vec3(1.98f, 0.0f, -2.0f));
    std::shared_ptr<VxModelEntity> outside = entityModel();
    outside->setPosition(Vec3(2.02f, 0.0f, -2.0f));
    EntityHandle seen(inside);
    EntityHandle unseen(outside);
    EXPECT_TRUE(seen->isVisibleFromCamera(camera));
    EXPECT_FALSE(unseen->isVisibleFromCamera(camera));
    EXPECT_FALSE(seen->isVisibleFromCamera(nullptr));
}

TEST(VxEntityCcTest, PhysicsTransformUsesTheOwnRotationWhenAnAxisCollapses)
{
    const engine::Quaternion rotation = quaternionFromRotation(0.0f, 0.0f, 90.0f);
    struct Case {
        Vec3 scale;
        float parentScale;
    };
    // A scale of 0 turns a column of the world matrix into zeros, and no rotation can be read back
    // from that. The first case collapses the entity's own y axis, the second collapses all axes
    // through the parent.
    const Case cases[] = {{Vec3(1.0f, 0.0f, 1.0f), 1.0f}, {Vec3(1.0f, 1.0f, 1.0f), 0.0f}};
    for (const Case& c : cases) {
        std::shared_ptr<VxModelEntity> model = entityModel();
        model->setPosition(Vec3(1.0f, 2.0f, 3.0f));
        model->setRotation(Vec3(0.0f, 0.0f, 90.0f));
        model->setScale(c.scale);
        EntityHandle entity(model);
        auto* parent = new engine::Node();
        parent->setScale(c.parentScale);
        parent->addChild(entity.entity);
        btTransform transform;
        entity->physicsTransform(transform, false);
        const btQuaternion basis = transform.getRotation();
        // A quaternion and its negative stand for the same rotation, so only the size of the dot
        // product counts.
        EXPECT_NEAR(std::fabs(basis.dot(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w))), 1.0f, 1e-4f);
        EXPECT_TRUE(std::isfinite(transform.getOrigin().x()));
        // The child leaves before its parent is released, and the handle then drops the last
        // reference at the end of the loop body.
        entity->removeFromParent();
        parent->release();
    }

    // A scaled, rotated node: an orthonormal basis and the origin in model units.
    std::shared_ptr<VxModelEntity> model = entityModel();
    model->setPosition(Vec3(1.0f, 2.0f, 3.0f));
    model->setRotation(Vec3(0.0f, 0.0f, 90.0f));
    model->setScale(Vec3(2.0f, 3.0f, 4.0f));
    EntityHandle entity(model);
    btTransform transform;
    entity->physicsTransform(transform, false);
    EXPECT_NEAR(transform.getOrigin().x(), 1.0f, 1e-4f);
    EXPECT_NEAR(transform.getOrigin().z(), 3.0f, 1e-4f);
    EXPECT_NEAR(transform.getBasis().getColumn(0).length(), 1.0f, 1e-4f);
    // A quarter turn about z takes the x axis to y. The length of 1 above shows that the x scale
    // of 2 is gone from the basis.
    EXPECT_NEAR(transform.getBasis().getColumn(0).y(), 1.0f, 1e-4f);
    entity->physicsTransform(transform, true);
    // With the flag set, the basis is the identity although the node is turned by 90 degrees.
    EXPECT_EQ(transform.getBasis(), btMatrix3x3::getIdentity());
}

TEST(VxEntityCcTest, DestroyListenersRunOnceInKeyOrderAndTheFirstUnderAKeyWins)
{
    std::vector<std::string> calls;
    // Only the addresses matter. Elements of one array have ascending addresses, which gives the
    // keys a known order; the listeners are added out of that order on purpose.
    int keys[3] = {};
    std::shared_ptr<VxModelEntity> model = entityModel();
    auto* entity = new VxEntityCc(model, nullptr);
    entity->addDestroyListener(&keys[2], [&](VxEntityCc*) { calls.push_back("third"); });
    entity->addDestroyListener(&keys[0], [&](VxEntityCc* dying) {
        EXPECT_EQ(dying, entity);
        calls.push_back("first");
    });
    // The key is already taken, so this listener is ignored and "replacement" must not show up in
    // the calls.
    entity->addDestroyListener(&keys[0], [&](VxEntityCc*) { calls.push_back("replacement"); });
    entity->addDestroyListener(&keys[1], [&](VxEntityCc*) { calls.push_back("dropped"); });
    entity->removeDestroyListeners(&keys[1]);

    entity->runDestroyListeners();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    // The first run used the listeners up. Neither this second run nor the release after it may
    // add a call, which the final count of 2 confirms.
    entity->runDestroyListeners();
    entity->release();
    EXPECT_EQ(calls.size(), 2u);
}
