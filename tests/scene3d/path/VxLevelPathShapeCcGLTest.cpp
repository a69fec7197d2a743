/*
 * Tests the shape built for one path segment: its meshes and the Bullet body that goes with them.
 * Each test starts a real scene for its physics world, makes a section record by hand and creates
 * shapes from it directly, with no level path entity involved. Shapes are released through an
 * autorelease pool, so the end of a pool's block decides when a shape and its body go.
 */
#include "scene3d/path/VxLevelPathShapeCc.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/3d/Mesh.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "models/entities/VxModelLevelPath.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/path/VxPathShapeGeometry.h"
#include "scene3d/path/VxScenePath.h"
#include "scene3d/physics/VxBodyOwner.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "support/OffscreenGLTest.h"
#include "support/VxModelSupport.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

namespace {

// One straight segment along -z from the origin, of the shape code.
VxSectionRecord straightRecord(float length, std::int32_t code)
{
    VxSectionRecord record;
    // One frame for each end of the segment, so one more than there are segments.
    record.frames = {engine::Mat4(), engine::Mat4::createTranslation(0.0f, 0.0f, -length)};
    // Inner points at one and two thirds make the cubic curve run evenly along the line: t = 0.5
    // is exactly half way.
    record.controlPoints = {engine::Vec3(0, 0, 0), engine::Vec3(0, 0, -length / 3.0f),
                            engine::Vec3(0, 0, -2.0f * length / 3.0f), engine::Vec3(0, 0, -length)};
    VxPathSegment segment;
    segment.length = bezierSampledLength(record.controlPoints, &record.samples);
    segment.shape = code;
    // With a single segment, the section is as long as that segment.
    record.length = segment.length;
    record.segments.push_back(segment);
    return record;
}

// Keeps the scene alive through top_, and with it the physics world that the shapes put their
// bodies in.
class VxLevelPathShapeCcGLTest : public testsupport::OffscreenGLTest {
protected:
    void TearDown() override
    {
        if (top_ != nullptr) {
            top_->release();
        }
        testsupport::OffscreenGLTest::TearDown();
    }

    // The caller gets a borrowed pointer: top_ holds the scene, and TearDown lets it go.
    VxScreenScene3D* start()
    {
        top_ = engine::Scene::create();
        top_->retain();
        auto* scene = new VxScreenScene3D(makeModel<VxModelScene>("Shapes"));
        top_->addChild(scene);
        scene->release();
        scene->init();
        return scene;
    }

    // "Physics" is set before any shape is created from the model, and decides whether that shape
    // gets a body.
    static std::shared_ptr<VxModelLevelPath> pathModel(bool physics)
    {
        auto model = makeModel<VxModelLevelPath>("Path");
        static_cast<VxAttributeBool*>(model->attribute("Physics"))->setValue(physics, true);
        return model;
    }

    engine::Scene* top_ = nullptr;
};

} // namespace

TEST_F(VxLevelPathShapeCcGLTest, TheBodyHoldsTheMeshTrianglesInPhysicsUnitsAndLeavesWithTheShape)
{
    VxScreenScene3D* scene = start();
    VxDiscreteDynamicsWorld* world = scene->physicsWorld();
    ASSERT_NE(world, nullptr);
    const int before = world->getNumCollisionObjects();
    const VxSectionRecord record = straightRecord(1000.0f, kPathShapeStrip);
    {
        // The pool is confined to this block so that the shape is gone by the closing brace, and
        // the world can be checked without it afterwards.
        engine::AutoreleasePool pool;
        VxLevelPathShapeCc* shape = VxLevelPathShapeCc::create(scene, pathModel(true), record, 0);
        ASSERT_NE(shape, nullptr);
        // Paired with the release() at the end of the block, so the pool still holds the last
        // reference.
        shape->retain();
        ASSERT_EQ(shape->getMeshCount(), 1u);
        btRigidBody* body = shape->body();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(world->getNumCollisionObjects(), before + 1);
        EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterGroup, 2);
        // Mask 5 is bits 1 and 4, which leaves out the body's own group 2 (2 & 5 = 0), so under
        // Bullet's usual filter two such bodies do not collide with each other.
        EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterMask, 5);
        EXPECT_TRUE(body->getWorldTransform().getOrigin().isZero());
        // The owner record leads from a body found by physics back to the node it belongs to.
        EXPECT_EQ(VxBodyOwner::of(body)->node, shape);
        auto* mesh = static_cast<btBvhTriangleMeshShape*>(body->getCollisionShape())->getMeshInterface();
        const VxPathShapeGeometry geometry = VxPathShapeGeometry::build(record, 0, "");
        // The same geometry is built again for comparison; three indices make one triangle.
        EXPECT_EQ(static_cast<btTriangleMesh*>(mesh)->getNumTriangles() * 3, static_cast<int>(geometry.indices.size()));
        // A ray down onto the strip meets it at y = 0, 10 units ahead.
        btCollisionWorld::ClosestRayResultCallback hit(btVector3(0, 5, -10), btVector3(0, -5, -10));
        // A ray callback has group 1 and a mask of all bits by default. As 1 & 5 is not zero, the
        // body's filter lets the ray through to it.
        world->rayTest(btVector3(0, 5, -10), btVector3(0, -5, -10), hit);
        EXPECT_TRUE(hit.hasHit());
        EXPECT_NEAR(hit.m_hitPointWorld.y(), 0.0f, 1e-4f);
        shape->release();
    }
    // Repeating the same ray below shows that the body can no longer be hit either, beyond the
    // count being back.
    EXPECT_EQ(world->getNumCollisionObjects(), before);
    btCollisionWorld::ClosestRayResultCallback miss(btVector3(0, 5, -10), btVector3(0, -5, -10));
    world->rayTest(btVector3(0, 5, -10), btVector3(0, -5, -10), miss);
    EXPECT_FALSE(miss.hasHit());
}

TEST_F(VxLevelPathShapeCcGLTest, LongTubesAreSeveralMeshesAndOneWholeBody)
{
    VxScreenScene3D* scene = start();
    const VxSectionRecord record = straightRecord(500000.0f, kPathShapeCubeInside);
    // Declared after the record, so it ends before the record does and before TearDown releases
    // the scene: the shapes go while their physics world still exists.
    engine::AutoreleasePool pool;
    VxLevelPathShapeCc* shape = VxLevelPathShapeCc::create(scene, pathModel(true), record, 0);
    ASSERT_NE(shape, nullptr);
    EXPECT_GE(shape->getMeshCount(), 2u);
    ASSERT_NE(shape->body(), nullptr);
    auto* mesh = static_cast<btBvhTriangleMeshShape*>(shape->body()->getCollisionShape())->getMeshInterface();
    // The body is not split along with the meshes: one triangle mesh holds the triangles of all of
    // them.
    EXPECT_EQ(static_cast<btTriangleMesh*>(mesh)->getNumTriangles(), 71992);
    // Without "Physics", or of an empty shape: no body.
    EXPECT_EQ(VxLevelPathShapeCc::create(scene, pathModel(false), record, 0)->body(), nullptr);
    // For shape code 4 the result is still an object, not null, but one with no mesh; "Physics" is
    // on here, so it is the lack of triangles that leaves it without a body.
    VxLevelPathShapeCc* none = VxLevelPathShapeCc::create(scene, pathModel(true), straightRecord(100.0f, 4), 0);
    EXPECT_EQ(none->getMeshCount(), 0u);
    EXPECT_EQ(none->body(), nullptr);
}
