// A skinned mesh in a sub-scene, posed by a keyframe animation pack.

#include "behaviours/world3d/VxComponentSubScene.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/3d/Animation3DCache.h"
#include "engine/action/ActionManager.h"
#include "engine/director/Director.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/attributes/VxAttributeSubScene.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/components/VxModelComponentSubScene.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelKeyframeAnimation.h"
#include "models/resources/VxModelSkeleton.h"
#include "models/resources/VxModelSubScene.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/MeshSceneGLTest.h"
#include "support/AnimationPackWriter.h"
#include "support/SkinnedQuadSupport.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Color4B;
using engine::Vec3;

namespace {

// Checks on rendered pixels that an animation pack played through a sub-scene component deforms a
// skinned mesh. The test builds the models, turns them into a live host entity, renders once for a
// baseline, steps the animation by hand and renders again, sampling the same two points both
// times. Teardown empties the animation cache and the model controller, which are shared by the
// whole process.
class SubSceneGLTest : public MeshSceneGLTest {
protected:
    void TearDown() override
    {
        // Both singletons outlive the fixture, so whatever is left in them here would still be
        // there for the next test.
        engine::Animation3DCache::getInstance()->removeAllAnimations();
        VxModelController::getInstance()->clearAllModels();
        MeshSceneGLTest::TearDown();
    }
};

} // namespace

TEST_F(SubSceneGLTest, AKeyframePackMovesTheSkinnedPixelsOfASubScene)
{
    const std::shared_ptr<VxModelSkeleton> skeleton = testsupport::raisedSkeleton();
    ASSERT_TRUE(engine::FileUtils::createDirectories(folder.path() + "data/animations"));
    // The sub-scene: one entity drawing the two-bone quad (unlit), and the skeleton.
    auto drawing = makeModel<VxModelComponentAnimation3D>("Quad");
    attributeOf<VxAttributeStringList>(drawing, "Material")->setValue("kShadeless", true);
    attributeOf<VxAttributeBool>(drawing, "Enabled")->setValue(true, true);
    const std::shared_ptr<VxModelMesh> mesh = meshModel(70, testsupport::meshPackBytes(testsupport::twoBoneQuad()));
    attributeOf<VxAttributeBool>(mesh, "Has Skin")->setValue(true, true);
    attributeOf<VxAttributeMesh>(drawing, "Mesh")->setValue(mesh, true);
    auto rootAsset = makeModel<VxModelAsset>("Body");
    rootAsset->addChild(drawing, true);
    auto root = makeModel<VxModelEntityAsset>("Root");
    root->setAsset(rootAsset);
    auto subScene = makeModel<VxModelSubScene>("Imported");
    subScene->addChild(root, true);
    // The skeleton is a child of the sub-scene itself, beside the root entity; the getSkeleton()
    // assertion below depends on it.
    subScene->addChild(skeleton, true);
    auto component = makeModel<VxModelComponentSubScene>("Sub");
    attributeOf<VxAttributeSubScene>(component, "Scene")->setValue(subScene, true);
    attributeOf<VxAttributeBool>(component, "Enabled")->setValue(true, true);
    auto asset = makeModel<VxModelAsset>("Host asset");
    asset->addChild(component, true);
    auto hostModel = makeModel<VxModelEntityAsset>("Host");
    hostModel->setAsset(asset);
    auto* host = new VxEntityAssetCc(hostModel, nullptr);
    host->setPosition3D(Vec3(0, -50, -800));
    scene->addChild(host);
    // addChild() retains the node, so this gives up the reference from new and leaves the scene as
    // owner; the raw pointer stays usable while the host is in the scene.
    host->release();
    host->initEntity();
    host->startComponents();
    // Set after initEntity() so that the recursive flag also reaches the nodes the sub-scene
    // component has built by then.
    host->setCameraMask(2, true);
    auto* sub = dynamic_cast<VxComponentSubScene*>(host->components().at(0));
    ASSERT_TRUE(sub && sub->sprite() && sub->sprite()->getSkeleton());

    // The tip bone (three units up) slides three units right over one second.
    auto slide = makeModel<VxModelKeyframeAnimation>("Slide");
    slide->setId(71);
    attributeOf<VxAttributeFloat>(slide, "Duration")->setValue(1.0f, true);
    // The first key repeats the tip's raised position, so only x changes; the last key sits at the
    // model's Duration of 1 second.
    writeFile(slide->filePath(), testsupport::animationPackBytes({{{"tip", {{0, {0, 3, 0}}, {1, {3, 3, 0}}}}}}));

    render();
    const Color4B black(0, 0, 0, 255);
    // Near the top edge (y 3 of the mesh, × 50): left of the middle before, right of it after.
    const Vec3 topLeft(-30, -50 + 140, -800);
    // Both points lie at 140 / 50 = 2.8 mesh units, just under the edge at 3. In x, -30 is -0.6
    // units and 160 is 3.2.
    const Vec3 topRight(160, -50 + 140, -800);
    // Black is the background, so a point that is not black is covered by the quad.
    EXPECT_FALSE(seenAs(topLeft, black, 8));
    EXPECT_TRUE(seenAs(topRight, black, 8));
    ASSERT_NE(sub->playAnimation(slide, true), nullptr);
    // Ten steps of 0.09 s add up to 0.9 s, short of the 1 s length, so the looped slide cannot
    // wrap back to its start before the second render.
    for (int i = 0; i < 10; ++i) {
        engine::Director::getInstance()->getActionManager()->update(0.09f);
        host->update(0.09f);
    }
    render();
    EXPECT_TRUE(seenAs(topLeft, black, 8));
    EXPECT_FALSE(seenAs(topRight, black, 8));
}
