/*
 * Drives a level path entity through a whole 3D scene on an offscreen GL context. The fixture
 * builds the models, makes a scene from them and returns it; the tests then find the path entity
 * in that scene and check its children, its curve and the pixels it draws. The models must be
 * complete before the scene is made, so a test that needs other attributes passes a callback that
 * runs in between. Entities under the path are checked after a scene update, and pixels after
 * drawn frames.
 */
#include "scene3d/path/VxEntityLevelPathCc.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityLabel.h"
#include "models/entities/VxModelLevelBorder.h"
#include "models/entities/VxModelLevelPath.h"
#include "models/screens/VxModelLevelSection.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityFactory.h"
#include "scene3d/path/VxLevelPathShapeCc.h"
#include "scene3d/path/VxScenePath.h"
#include "support/OffscreenGLTest.h"
#include "support/SolidTextures.h"
#include "support/TempFolder.h"
#include "support/VxModelSupport.h"
#include "support/VxTestEntityKinds.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Holds the scene through top_ and keeps the models that the tests or their callbacks want to
// reach later.
class VxEntityLevelPathCcGLTest : public testsupport::OffscreenGLTest {
protected:
    void TearDown() override
    {
        // The scene goes first, while the models and the base fixture's set-up still exist, and
        // the base class is torn down last. The null checks cover a test that ended before start()
        // got this far.
        if (top_ != nullptr) {
            top_->release();
        }
        // The controller is a singleton that outlives the test, so a section left in it would
        // still be there for the next one.
        if (section_) {
            VxModelController::getInstance()->removeModel(section_);
        }
        testsupport::OffscreenGLTest::TearDown();
    }

    // A scene whose one section has four borders along -z, 10 model units
    // apart, and a level path; `prepare` may change the models first.
    VxScreenScene3D* start(const std::function<void(const std::shared_ptr<VxModelScene>&)>& prepare = nullptr)
    {
        std::shared_ptr<VxModelScene> model = makeModel<VxModelScene>("Level path scene");
        static_cast<VxAttributeInt*>(model->attribute("Adding Threshold"))->setValue(0, true);
        section_ = addNewModel<VxModelLevelSection>("Section");
        model->addChild(section_, true);
        for (int i = 0; i < 4; ++i) {
            auto border = makeModel<VxModelLevelBorder>("Border " + std::to_string(i));
            section_->addChild(border, true);
            border->setPosition(engine::Vec3(0.0f, 0.0f, -10.0f * static_cast<float>(i)));
            // Type 0 goes to the first border, 1 to the last and 2 to the two between. Borders at
            // z = 0, -10, -20 and -30 bound three segments.
            static_cast<VxAttributeInt*>(border->attribute("Border Type"))
                ->setValue(i == 0 ? 0 : (i == 3 ? 1 : 2), true);
            static_cast<VxAttributeInt*>(border->attribute("Border Index"))->setValue(i, true);
        }
        path_ = makeModel<VxModelLevelPath>("Path");
        section_->addChild(path_, true);
        label_ = makeModel<VxModelEntityLabel>("On the path");
        path_->addChild(label_, true);
        // The test kinds for the label, the player's own for the level path.
        setEntityCreator(VxModelLevelPath::staticTypeHash(), VxEntityLevelPathCc::create);
        // By now section_, path_ and label_ are all set, so the callback can use them; changes
        // made here are in place before the scene reads the models.
        if (prepare) {
            prepare(model);
        }
        top_ = engine::Scene::create();
        top_->retain();
        auto* scene = new VxScreenScene3D(model);
        // addChild keeps a reference of its own, so after release() the scene belongs to top_ and
        // the returned pointer is good until TearDown.
        top_->addChild(scene);
        scene->release();
        scene->init();
        return scene;
    }

    // Constructed with the fixture, before start() runs, so the creator that start() sets for the
    // level path comes later and is the one that counts.
    VxTestEntityKinds kinds_;
    engine::Scene* top_ = nullptr;
    std::shared_ptr<VxModelLevelSection> section_;
    std::shared_ptr<VxModelLevelPath> path_;
    std::shared_ptr<VxModelEntityLabel> label_;
};

// Looks through the pending entities before those already in the scene, so it can be called before
// or after the first update. Gives null when neither list has a level path.
VxEntityLevelPathCc* levelPathOf(const VxScreenScene3D* scene)
{
    for (const VxScreenScene3D::VxPendingEntity& record : scene->pendingEntities()) {
        if (auto* path = dynamic_cast<VxEntityLevelPathCc*>(record.entity)) {
            return path;
        }
    }
    for (VxEntityCc* entity : scene->entities()) {
        if (auto* path = dynamic_cast<VxEntityLevelPathCc*>(entity)) {
            return path;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(VxEntityLevelPathCcGLTest, ASectionOfThreeSegmentsGivesThreeShapesAndPlacesNodesOnItsCurve)
{
    VxScreenScene3D* scene = start();
    VxEntityLevelPathCc* entity = levelPathOf(scene);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->sectorId(), 1);
    ASSERT_NE(entity->section(), nullptr);
    // Three shapes, then the holder of the label (tag 456) at the start.
    ASSERT_EQ(entity->getChildrenCount(), 4u);
    engine::Node* holder = entity->getChildren().back();
    EXPECT_EQ(holder->getTag(), VxScreenScene3D::kHolderNodeTag);
    EXPECT_NEAR(holder->getPosition3D().distance(entity->section()->controlPoints[0]), 0.0f, 1e-3f);
    // After this update the label's own entity sits under the holder, which was already in place.
    scene->update(0.0f);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    // Children 0 to 2 are the shapes, so the last shape is child 2 and not the holder behind it.
    EXPECT_EQ(entity->lastShape(), entity->getChildren().at(2));
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Node* child = entity->getChildren().at(i);
        auto* shape = dynamic_cast<VxLevelPathShapeCc*>(child);
        ASSERT_NE(shape, nullptr);
        EXPECT_FALSE(shape->isCullFaceEnabled());
    }
    // Each shape draws with a state of its own.
    auto* first = static_cast<VxLevelPathShapeCc*>(entity->getChildren().front());
    EXPECT_NE(first->getGLProgramState(), entity->lastShape()->getGLProgramState());

    // t = 3.7: segment 2 at u = 1.7, past its end along its curve.
    const VxSectionRecord& record = *entity->section();
    // Each segment has four control points of its own, so segment 2 starts at 2 * 4 = 8. With only
    // segments 0 to 2, t = 3.7 stays in segment 2 and u = 3.7 - 2 = 1.7: the curve is
    // extrapolated, not held at its end.
    const engine::Vec3* p = &record.controlPoints[8];
    engine::Node* node = engine::Node::create();
    entity->placeOnPath(node, 3.7f);
    const engine::Vec3 expected = bezierPoint(1.7f, p[0], p[1], p[2], p[3]);
    EXPECT_NEAR(node->getPosition3D().distance(expected), 0.0f, 1e-2f);
    // A non-finite t counts as 0.
    entity->placeOnPath(node, NAN);
    EXPECT_NEAR(node->getPosition3D().distance(record.controlPoints[0]), 0.0f, 1e-3f);

    // An unknown sector binds nothing more.
    entity->setSectorId(99);
    // The three shapes and the holder from the first binding are neither doubled nor dropped.
    EXPECT_EQ(entity->getChildrenCount(), 4u);
}

TEST_F(VxEntityLevelPathCcGLTest, AnEntityMadeAtRunTimeUnderThePathGoesUnderThePathEntityItself)
{
    VxScreenScene3D* scene = start();
    VxEntityLevelPathCc* entity = levelPathOf(scene);
    ASSERT_NE(entity, nullptr);
    scene->update(0.0f);
    // Counted after an update, so that children added by the start itself are not mistaken for the
    // new entity.
    const std::size_t children = entity->getChildrenCount();
    VxEntityCc* made = scene->buildEntity(makeModel<VxModelEntityLabel>("Made later"), entity, 0, false);
    ASSERT_NE(made, nullptr);
    // In the tree at once, with no holder node made for it.
    EXPECT_EQ(made->getParent(), entity);
    EXPECT_EQ(entity->getChildrenCount(), children + 1);
    // A further update must neither move the new entity nor add it a second time.
    scene->update(0.0f);
    EXPECT_EQ(made->getParent(), entity);
    EXPECT_EQ(entity->getChildrenCount(), children + 1);
}

// Shapes that shared one texture setting would all show the same colour, so each segment gets a
// different one and is read back from the picture.
TEST_F(VxEntityLevelPathCcGLTest, TwoShapesWithTexturesOfTheirOwnEachShowTheirOwn)
{
    testsupport::TempFolder folder;
    // The FileUtils instance is shared beyond this test, so the old search paths are kept to be
    // put back at the end.
    const std::vector<std::string> searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
    VxScreenScene3D* scene = start([&](const std::shared_ptr<VxModelScene>& model) {
        // Segments ending at borders textured red and green, then one
        // inheriting the path's strip and its blue texture (its border's
        // yellow is not used); unlit, so the pixels are the textures'.
        const std::uint8_t colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 0}};
        int border = 0;
        for (const std::shared_ptr<VxModel>& child : section_->children()) {
            auto levelBorder = std::dynamic_pointer_cast<VxModelLevelBorder>(child);
            // The path model is a child of the section too; its cast gives null and || stops
            // there, so it is not counted. The first border is skipped because a segment takes its
            // look from its end border, but it does raise the counter to 1.
            if (!levelBorder || border++ == 0) {
                continue;
            }
            // The counter has already moved on: the second border sees 2 and takes red, the third
            // sees 3 and takes green, the fourth sees 4, takes yellow and is the one that
            // inherits.
            const std::uint8_t* c = colours[border - 2];
            static_cast<VxAttributeStringList*>(levelBorder->attribute("Draw Shape"))
                ->setValue(border == 4 ? "kInherited" : "kStrip", true);
            static_cast<VxAttributeSprite*>(levelBorder->attribute("Texture"))
                ->setValue(testsupport::solidTexture(folder.path(), 4, c[0], c[1], c[2]), true);
        }
        static_cast<VxAttributeStringList*>(path_->attribute("Shape"))->setValue("kStrip", true);
        static_cast<VxAttributeSprite*>(path_->attribute("Texture"))
            ->setValue(testsupport::solidTexture(folder.path(), 4, 0, 0, 255), true);
        static_cast<VxAttributeStringList*>(path_->attribute("Material"))->setValue("kShadeless", true);
        // Straight down over the middle segment's start, orthographic: two node units a pixel.
        auto camera = makeModel<VxModelCamera>("Camera");
        static_cast<VxAttributeStringList*>(camera->attribute("Projection"))->setValue("kOrthogonal", true);
        static_cast<VxAttributeFloat*>(camera->attribute("Orthographic Scale"))->setValue(2.0f, true);
        // Border 1 stands at z = -10, so the middle of the picture falls there; -90 degrees about
        // x turns the view from -z to straight down.
        camera->setPosition(engine::Vec3(0.0f, 20.0f, -10.0f));
        camera->setRotation(engine::Vec3(-90.0f, 0.0f, 0.0f));
        model->addChild(camera, true);
    });
    engine::Director::getInstance()->runWithScene(top_);
    drawFrame();
    drawFrame();
    VxEntityLevelPathCc* entity = levelPathOf(scene);
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(entity->section()->segments.size(), 3u);
    // Each segment's texture is its end border's (an inheriting one the path's); each shape shows its own.
    struct Spot {
        float z;
        engine::Color4B colour;
    };
    // The points lie in segments 0, 1 and 2. At 50 node units to a model unit and two to a pixel,
    // a model unit is 25 pixels, so half of the 640 pixel height reaches 12.8 units from z = -10.
    // The third segment is therefore in view only down to about -22.8, which is why its point is
    // at -21.5 and not half way along.
    for (const Spot& spot :
         {Spot{-4.0f, engine::Color4B(255, 0, 0, 255)}, Spot{-16.0f, engine::Color4B(0, 255, 0, 255)},
          Spot{-21.5f, engine::Color4B(0, 0, 255, 255)}}) {
        const engine::Vec2 pixel = scene->worldToScreen(engine::Vec3(0.0f, 0.0f, spot.z));
        SCOPED_TRACE(testing::Message() << spot.z << " at " << pixel.x << ", " << pixel.y);
        ASSERT_GT(pixel.y, 0.0f);
        ASSERT_LT(pixel.y, 640.0f);
        // An exact match can be asked for because each texture is one solid colour and the
        // material is unlit. The checks above keep the read inside the picture's height.
        const engine::Color4B seen = readPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
        EXPECT_EQ(seen, spot.colour);
    }
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
}
