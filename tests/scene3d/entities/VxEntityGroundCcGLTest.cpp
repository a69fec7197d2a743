/*
 * Runs a ground entity in a live GL scene and checks its collision body, its material's uniforms,
 * the view corners it works out and the pixels it draws. A test prepares the models first, then
 * calls start(), which joins the ground model to the scene model, builds the 3D screen and runs
 * one frame; later changes are made on the model and must reach the running entity. The helpers
 * share model_, ground_ and scene3D_, so inWorld() needs a start() before it. Tests that loop over
 * cases make fresh models for each pass and take the screen out at its end.
 */
#include "scene3d/entities/VxEntityGroundCc.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/3d/Mesh.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/physics/VxBodyOwner.h"
#include "scene3d/physics/VxDiscreteDynamicsWorld.h"
#include "scene3d/rendering/VxAlwaysVisibleSprite3D.h"
#include "scene3d/rendering/VxMaterial.h"
#include "support/Scene2DGLTest.h"
#include "support/SolidTextures.h"
#include "support/TestPaths.h"
#include "support/VxModelSupport.h"

#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Vec3;

namespace {

// The cast is unchecked, so A must be the attribute's real class; a wrong one still compiles.
template <typename A>
A* attributeOf(const std::shared_ptr<VxModel>& model, const char* name)
{
    return static_cast<A*>(model->attribute(name));
}

// A running 3D scene holding a ground and, when asked, a camera; the
// player's own entity kinds and shader files.
class VxEntityGroundCcGLTest : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        Scene2DGLTest::SetUp();
        // FileUtils is one shared instance, so its paths are kept before the test's folder
        // replaces them; TearDown() puts them back for the tests that follow.
        searchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
        setShaderRootFolder(testsupport::sourceDir());
        model_ = makeModel<VxModelScene>("Ground scene");
        ground_ = makeModel<VxModelEntityGround>("Ground");
    }
    void TearDown() override
    {
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        setShaderRootFolder("");
        Scene2DGLTest::TearDown();
    }

    // A camera of the projection at the position (model units) turned by the rotation (degrees).
    void addCamera(const std::string& projection, const Vec3& position, const Vec3& rotation)
    {
        // Called before start(), so that the camera model is already a child of the scene model
        // when the screen is built from it.
        auto camera = makeModel<VxModelCamera>("Camera");
        // Preparation passes true as the second argument; the changes further down that must reach
        // a running entity pass false.
        attributeOf<VxAttributeStringList>(camera, "Projection")->setValue(projection, true);
        camera->setPosition(position);
        camera->setRotation(rotation);
        model_->addChild(camera, true);
    }

    // The scene with the ground model (its entities joined).
    VxEntityGroundCc* start()
    {
        model_->addChild(ground_, true);
        scene3D_ = new VxScreenScene3D(model_);
        scene->addChild(scene3D_);
        // Gives up the reference that came with new. The parent scene keeps the screen alive from
        // here, and scene3D_ is a borrowed pointer.
        scene3D_->release();
        scene3D_->init();
        // One frame of zero time, so that what init() built has joined before the ground is looked
        // up.
        scene3D_->update(0.0f);
        return scene3D_->ground();
    }

    void setType(const std::string& type)
    {
        attributeOf<VxAttributeStringList>(ground_, "Ground Type")->setValue(type, true);
    }
    // Zero for both sides makes the ground unbounded. Otherwise the values end up as half extents:
    // a width of 3 spans x from -3 to 3.
    void setSize(float width, float length)
    {
        attributeOf<VxAttributeFloat>(ground_, "Width")->setValue(width, true);
        attributeOf<VxAttributeFloat>(ground_, "Length")->setValue(length, true);
    }

    // Whether the world holds the object.
    bool inWorld(const btCollisionObject* object) const
    {
        // Compares addresses, so it answers for this very body and not for one of equal shape or
        // place.
        const btCollisionObjectArray& objects = scene3D_->physicsWorld()->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            if (objects[i] == object) {
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<VxModelScene> model_;
    // Not a child of model_ until start(), so the setters work on a model that no entity has been
    // built on yet.
    std::shared_ptr<VxModelEntityGround> ground_;
    // Not owned. Tests that take the screen out of its parent set this to null straight after, as
    // the pointer is no longer backed by a reference.
    VxScreenScene3D* scene3D_ = nullptr;
    std::vector<std::string> searchPaths_;
};

} // namespace

TEST_F(VxEntityGroundCcGLTest, NoGroundHasNoBodyAndStaysHidden)
{
    setType("kNoGround");
    VxEntityGroundCc* ground = start();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->body(), nullptr);
    EXPECT_EQ(ground->shape(), nullptr);
    EXPECT_FALSE(ground->isVisible());
    EXPECT_EQ(scene3D_->physicsWorld()->getNumCollisionObjects(), 0);
    // Hiding and showing again sends two change notices. An entity that merely copied the flag
    // would turn visible on the second; the ground type has to win.
    attributeOf<VxAttributeBool>(ground_, "Hidden")->setValue(true, false);
    attributeOf<VxAttributeBool>(ground_, "Hidden")->setValue(false, false);
    EXPECT_FALSE(ground->isVisible());
    // Drawn at node scale 50 by its always-visible quad, in its material.
    EXPECT_EQ(ground->getScaleX(), 50.0f);
    ASSERT_NE(ground->sprite(), nullptr);
    EXPECT_EQ(ground->sprite()->getParent(), ground);
    EXPECT_EQ(ground->sprite()->getMeshCount(), 1u);
    EXPECT_EQ(ground->sprite()->getLightMask(), 1u);
    ASSERT_NE(ground->programState(), nullptr);
    // The same object, not an equal one: a uniform set through programState() is what the sprite
    // draws with.
    EXPECT_EQ(ground->sprite()->getGLProgramState(), ground->programState());
}

TEST_F(VxEntityGroundCcGLTest, AnUnboundedGroundIsAPlaneABoundedOneABoxBothStaticInGroupTwo)
{
    // halfExtents is read for boxes alone; the plane case leaves it at its default.
    struct Case {
        float width;
        float length;
        bool plane;
        Vec3 halfExtents;
    };
    // One side above zero is enough for a box: 10 x 0 gives half extents (10, 0, 0), flat in y and
    // without depth in z.
    for (const Case& c :
         {Case{0, 0, true, Vec3()}, Case{10, 0, false, Vec3(10, 0, 0)}, Case{3, 4, false, Vec3(3, 0, 4)}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.length);
        // The models of the pass before were changed and already have entities built on them, so
        // each pass starts from new ones, as SetUp() does.
        model_ = makeModel<VxModelScene>("Ground scene");
        ground_ = makeModel<VxModelEntityGround>("Ground");
        setSize(c.width, c.length);
        VxEntityGroundCc* ground = start();
        ASSERT_NE(ground, nullptr);
        EXPECT_TRUE(ground->isVisible());
        btRigidBody* body = ground->body();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(inWorld(body));
        if (c.plane) {
            auto* plane = dynamic_cast<btStaticPlaneShape*>(ground->shape());
            ASSERT_NE(plane, nullptr);
            // Normal up and constant 0: the plane passes through the body's own origin, so the
            // body's position alone sets the height of the ground.
            EXPECT_EQ(plane->getPlaneNormal(), btVector3(0, 1, 0));
            EXPECT_EQ(plane->getPlaneConstant(), 0.0f);
        } else {
            auto* box = dynamic_cast<btBoxShape*>(ground->shape());
            ASSERT_NE(box, nullptr);
            // Bullet keeps a box's extents with the collision margin taken off; this getter adds
            // it back and so returns the size the box was made with, up to rounding.
            const btVector3 half = box->getHalfExtentsWithMargin();
            EXPECT_NEAR(half.x(), c.halfExtents.x, 1e-5f);
            EXPECT_NEAR(half.y(), c.halfExtents.y, 1e-5f);
            EXPECT_NEAR(half.z(), c.halfExtents.z, 1e-5f);
        }
        // Bullet stores an inverse mass of 0 for a body of mass 0, which neither gravity nor
        // contacts can move.
        EXPECT_EQ(body->getInvMass(), 0.0f);
        EXPECT_TRUE(body->isStaticObject());
        EXPECT_EQ(body->getFriction(), 0.5f);
        EXPECT_EQ(body->getRestitution(), 0.5f);
        EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterGroup, 2);
        // Mask 5 is 4 + 1, which leaves out the ground's own group 2. Bullet's standard filter
        // wants each body's group in the other's mask, so two grounds make no pair, while a body
        // of group 1 whose mask contains 2 collides with the ground.
        EXPECT_EQ(body->getBroadphaseHandle()->m_collisionFilterMask, 5);
        const VxBodyOwner* owner = VxBodyOwner::of(body);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->entity, ground);
        EXPECT_EQ(owner->owningEntity(), ground);
        // The material's size follows the model; the body is never rebuilt.
        EXPECT_EQ(testsupport::storedUniform(ground->programState(), "size"), (std::vector<float>{c.width, c.length}));
        // In the first pass this takes the width from 0 to 20, a size that would have made a box
        // at the start, yet the plane body must stay the same object.
        attributeOf<VxAttributeFloat>(ground_, "Width")->setValue(20.0f, false);
        EXPECT_EQ(testsupport::storedUniform(ground->programState(), "size"), (std::vector<float>{20.0f, c.length}));
        EXPECT_EQ(ground->body(), body);

        // Removed, it takes its body out of the world and the scene forgets it.
        scene3D_->removeEntity(ground, true);
        EXPECT_EQ(scene3D_->ground(), nullptr);
        EXPECT_EQ(scene3D_->physicsWorld()->getNumCollisionObjects(), 0);
        // Without this the next start() would add a second screen beside this one in the running
        // scene.
        scene3D_->removeFromParent();
        scene3D_ = nullptr;
    }
}

TEST_F(VxEntityGroundCcGLTest, TheMaterialTakesColourTextureAndItsSettings)
{
    // Writing through the reference sends no notice, hence the explicit notifyChanged(). Channels
    // run from 0 to 255 here and from 0 to 1 in the uniform: 51 / 255 = 0.2.
    attributeOf<VxAttributeColor>(ground_, "Color")->value() = engine::Color4F(255, 51, 0, 255);
    ground_->attribute("Color")->notifyChanged(kValueChanged);
    attributeOf<VxAttributeSprite>(ground_, "Texture")
        ->setValue(testsupport::solidTexture(folder.path(), 4, 0, 255, 0), true);
    VxEntityGroundCc* ground = start();
    ASSERT_NE(ground, nullptr);
    engine::GLProgramState* state = ground->programState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(testsupport::storedUniform(state, "diffuseColor"), (std::vector<float>{1.0f, 0.2f, 0.0f, 1.0f}));
    // Switches are read back as floats, 1 for on and 0 for off.
    EXPECT_EQ(testsupport::storedUniform(state, "hasTexture"), std::vector<float>{1});
    EXPECT_EQ(testsupport::storedUniform(state, "receiveShadows"), std::vector<float>{1});
    EXPECT_EQ(testsupport::storedUniform(state, "is2dMode"), std::vector<float>{0});
    EXPECT_EQ(testsupport::storedUniform(state, "textureScale"), (std::vector<float>{1, 1}));
    ASSERT_NE(ground->sprite()->getMesh(), nullptr);
    EXPECT_NE(ground->sprite()->getMesh()->getTexture(), nullptr);
    attributeOf<VxAttributeColor>(ground_, "Color")->value() = engine::Color4F(0, 0, 255, 255);
    ground_->attribute("Color")->notifyChanged(kValueChanged);
    // Read from the state fetched before the change: a new colour is written into the existing
    // program state.
    EXPECT_EQ(testsupport::storedUniform(state, "diffuseColor"), (std::vector<float>{0, 0, 1, 1}));

    // "kNoTexture" with a texture: none drawn.
    model_ = makeModel<VxModelScene>("Ground scene");
    // From here ground and scene3D_ belong to a second screen, while state still refers to the
    // first ground's material.
    ground_ = makeModel<VxModelEntityGround>("Ground");
    setType("kNoTexture");
    attributeOf<VxAttributeSprite>(ground_, "Texture")
        ->setValue(testsupport::solidTexture(folder.path(), 4, 0, 255, 0), true);
    ground = start();
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->isVisible());
    EXPECT_EQ(testsupport::storedUniform(ground->programState(), "hasTexture"), std::vector<float>{0});
    // Even a texture handed straight to the entity must not override the type.
    ground->setTexture(ground_->textureSprite());
    EXPECT_EQ(testsupport::storedUniform(ground->programState(), "hasTexture"), std::vector<float>{0});
}

TEST_F(VxEntityGroundCcGLTest, AMovedGroundMovesItsBodyAndASphereRestsOnPlaneAndBox)
{
    // Width 0 gives the plane and 10 the box, so both shapes go through the same fall.
    for (float width : {0.0f, 10.0f}) {
        SCOPED_TRACE(width);
        model_ = makeModel<VxModelScene>("Ground scene");
        ground_ = makeModel<VxModelEntityGround>("Ground");
        setSize(width, width);
        VxEntityGroundCc* ground = start();
        ASSERT_NE(ground, nullptr);
        ground_->setPosition(Vec3(1, 3, 0));
        // Read with no frame in between: moving the model places the body at once.
        const btTransform placed = ground->body()->getWorldTransform();
        EXPECT_NEAR(placed.getOrigin().distance(btVector3(1, 3, 0)), 0.0f, 1e-4f);
        // The body is in model units and the node in units of 1/50: (1, 3, 0) becomes (50, 150,
        // 0).
        EXPECT_NEAR(ground->getPosition3D().distance(Vec3(50, 150, 0)), 0.0f, 1e-3f);

        btSphereShape sphereShape(0.5f);
        btVector3 inertia(0, 0, 0);
        sphereShape.calculateLocalInertia(1.0f, inertia);
        btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(1, 8, 0)));
        btRigidBody sphere(btRigidBody::btRigidBodyConstructionInfo(1.0f, &motion, &sphereShape, inertia));
        // Group 1 is in the ground's mask 5, and the sphere's mask 7 contains the ground's group
        // 2, so the two collide.
        scene3D_->physicsWorld()->addRigidBody(&sphere, 1, 7);
        // The frames pass zero time, so the fall depends on the world advancing by a step of its
        // own at each update.
        for (int frame = 0; frame < 600; ++frame) {
            scene3D_->update(0.0f);
        }
        const btVector3 rest = sphere.getWorldTransform().getOrigin();
        // The sphere, its shape and its motion state live on the stack; the world must let go of
        // the body before they are destroyed at the end of the pass.
        scene3D_->physicsWorld()->removeRigidBody(&sphere);
        // The ground's surface is at y = 3 and the radius is 0.5, so the centre rests at 3.5,
        // having started at 8. An x still near 1 shows that it did not roll away.
        EXPECT_NEAR(rest.y(), 3.5f, 0.06f);
        EXPECT_NEAR(rest.x(), 1.0f, 0.05f);
        scene3D_->removeFromParent();
        scene3D_ = nullptr;
    }
}

TEST_F(VxEntityGroundCcGLTest, APerspectiveCameraAboveTheHorizonReachesFiftyThousandAlongItsUpperRays)
{
    addCamera("kPerspective", Vec3(0, 2, 0), Vec3(0, 0, 0));
    VxEntityGroundCc* ground = start();
    ASSERT_NE(ground, nullptr);
    const VxEntityCameraCc* camera = scene3D_->camera();
    ASSERT_NE(camera, nullptr);
    scene3D_->update(0.0f);

    // The upper corners look above the horizon: 50000 along their rays; the lower meet the plane.
    const engine::Plane plane(Vec3(0, 1, 0), 0.0f);
    // In model units, filled in the order upper left, upper right, lower left, lower right.
    std::vector<Vec3> points;
    for (const engine::Vec2& corner : {engine::Vec2(-1, 1), engine::Vec2(1, 1)}) {
        const engine::Ray ray = camera->screenPointRay(corner);
        // A distance of zero or less means the plane is not ahead of the ray, so there is no hit
        // to use as a corner.
        EXPECT_LE(ray.dist(plane), 0.0f);
        // 50000 node units along the ray are 1000 model units; the factor 1/50 converts origin and
        // reach together.
        points.push_back((ray._origin + ray._direction * 50000.0f) * (1.0f / 50.0f));
    }
    for (const engine::Vec2& corner : {engine::Vec2(-1, -1), engine::Vec2(1, -1)}) {
        const engine::Ray ray = camera->screenPointRay(corner);
        float distance = 0.0f;
        ASSERT_TRUE(ray.intersects(plane, &distance));
        // Shows that the 50000 limit plays no part for the lower corners.
        EXPECT_LT(distance, 50000.0f);
        points.push_back(ray.intersects(plane) * (1.0f / 50.0f));
    }
    const engine::Vec4& corners = ground->borderCorners();
    // Upper left, upper right; far (upper) z, near (lower) z.
    EXPECT_NEAR(corners.x, points[0].x, 0.05f);
    EXPECT_NEAR(corners.y, points[1].x, 0.05f);
    EXPECT_NEAR(corners.z, points[0].z, 0.05f);
    // The near edge is held to a tighter tolerance than the upper corners, which lie about 1000
    // units away, where float rounding is coarser.
    EXPECT_NEAR(corners.w, points[2].z, 1e-3f);
    EXPECT_EQ(ground->viewProjection(), camera->camera()->getViewProjectionMatrix());
    EXPECT_EQ(testsupport::storedUniform(ground->programState(), "borderCorners"),
              (std::vector<float>{corners.x, corners.y, corners.z, corners.w}));
}

TEST_F(VxEntityGroundCcGLTest, AnOrthographicCameraLookingDownSpansItsViewRectangle)
{
    // Scale 1 over 1136 × 640 pixels: 1136 × 640 node units, 22.72 × 12.8 model units.
    addCamera("kOrthogonal", Vec3(0, 10, 0), Vec3(-90, 0, 0));
    VxEntityGroundCc* ground = start();
    ASSERT_NE(ground, nullptr);
    scene3D_->update(0.0f);
    const engine::Vec4& corners = ground->borderCorners();
    // x and y hold the two ends along x, z and w those along z. Taking the larger magnitude makes
    // the check independent of their signs.
    const float halfX = std::max(std::fabs(corners.x), std::fabs(corners.y));
    const float halfZ = std::max(std::fabs(corners.z), std::fabs(corners.w));
    EXPECT_NEAR(corners.x, -corners.y, 1e-3f);
    EXPECT_NEAR(corners.z, -corners.w, 1e-3f);
    // 1136 / 2 / 50 = 11.36 and 640 / 2 / 50 = 6.4. Comparing the larger and the smaller half
    // leaves open which axis the wide side of the view lies along.
    EXPECT_NEAR(std::max(halfX, halfZ), 11.36f, 1e-3f);
    EXPECT_NEAR(std::min(halfX, halfZ), 6.4f, 1e-3f);
}

TEST_F(VxEntityGroundCcGLTest, AnInfiniteGroundFillsTheViewABoundedOneItsRectangle)
{
    struct Case {
        float side;
        bool edgesCovered;
    };
    for (const Case& c : {Case{0, true}, Case{2, false}}) {
        SCOPED_TRACE(c.side);
        model_ = makeModel<VxModelScene>("Ground scene");
        ground_ = makeModel<VxModelEntityGround>("Ground");
        setType("kNoTexture");
        setSize(c.side, c.side);
        // No notice is needed here: the colour is in place before start() builds the material from
        // the model.
        attributeOf<VxAttributeColor>(ground_, "Color")->value() = engine::Color4F(255, 0, 0, 255);
        addCamera("kOrthogonal", Vec3(0, 10, 0), Vec3(-90, 0, 0));
        VxEntityGroundCc* ground = start();
        ASSERT_NE(ground, nullptr);
        ASSERT_NE(ground->programState(), nullptr);
        // Lit by a white ambient light alone: the ground's own colour.
        ground->programState()->setUniformVec3("lightAmbientColor", Vec3(1, 1, 1));
        scene3D_->update(0.0f);
        render();
        const engine::Color4B red(255, 0, 0, 255);
        const engine::Color4F clear = scene3D_->backgroundColor();
        // Adding 0.5 before the cast rounds to the nearest of the 256 levels instead of cutting
        // down.
        const engine::Color4B background(static_cast<std::uint8_t>(clear.r * 255.0f + 0.5f),
                                         static_cast<std::uint8_t>(clear.g * 255.0f + 0.5f),
                                         static_cast<std::uint8_t>(clear.b * 255.0f + 0.5f), 255);
        // If the clear colour were red as well, the pixel checks could not tell ground from
        // background.
        ASSERT_NE(background, red);
        // 2 model units are 100 pixels from the middle.
        EXPECT_TRUE(pixelNear(568, 320, red));
        EXPECT_TRUE(pixelNear(568 + 90, 320 + 90, red));
        EXPECT_TRUE(pixelNear(568 - 90, 320 - 90, red));
        // Two points near the corners of the view, then two at 130 pixels from the middle, 30
        // beyond the edge of the bounded ground; the checks at 90 above lie 10 inside it.
        for (const auto& [x, y] :
             {std::pair{2, 2}, std::pair{1133, 637}, std::pair{568 + 130, 320}, std::pair{568, 320 - 130}}) {
            EXPECT_TRUE(pixelNear(x, y, c.edgesCovered ? red : background)) << x << ", " << y;
        }
        scene3D_->removeFromParent();
        scene3D_ = nullptr;
    }
}
