// Copies of a 3D model laid along the trail their entity leaves behind.

#include "behaviours/world3d/VxComponentAnimation3D.h"
#include "behaviours/world3d/VxComponentFollow.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/components/VxModelComponentFollow.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/MeshSceneGLTest.h"
#include "support/SolidTextures.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Vec3;

namespace {

// Lays copies of a quad along the path an entity has travelled and checks their places, turns,
// number and look. follower builds the whole set-up: an asset with the quad and the follower
// component, a 3D scene and the entity, and it stores the quad's component in source_. stepTo then
// moves the entity and updates the follower alone, so each call is one update of the trail. The
// quad's offset of 1 model unit shows as y 50 in the expected places. The fixture holds its own
// references to scene3D_ and entity_, and a test that gives one up must set the pointer to null.
class VxComponentFollowGLTest : public MeshSceneGLTest {
protected:
    void TearDown() override
    {
        // The entity goes before the scene it was made with. Either may be null, when set-up
        // stopped early or a test has already released it.
        if (entity_ != nullptr) {
            entity_->release();
        }
        if (scene3D_ != nullptr) {
            scene3D_->release();
        }
        MeshSceneGLTest::TearDown();
    }

    // An entity in a 3D scene whose asset holds a quad model "Quad" placed
    // at (0, 1, 0) and a follower of it with the copies and space.
    VxComponentFollow* follower(float copies, float space, const char* material = "kDefault",
                                const std::shared_ptr<VxModelSpriteContainer>& texture = nullptr)
    {
        auto quad = makeModel<VxModelComponentAnimation3D>("Quad");
        attributeOf<VxAttributeStringList>(quad, "Material")->setValue(material, true);
        if (texture) {
            attributeOf<VxAttributeSprite>(quad, "Texture")->setValue(texture, true);
        }
        attributeOf<VxAttributeMesh>(quad, "Mesh")->setValue(meshModel(301, quad_), true);
        attributeOf<VxAttributeVector3D>(quad, "Position")->setValue(Vec3(0, 1, 0), true);
        follow_ = makeModel<VxModelComponentFollow>("Train");
        // The follower finds its source by this name, so it must match the name given to the quad
        // above.
        attributeOf<VxAttributeStringList>(follow_, "Model To Copy")->setValue("Quad", true);
        attributeOf<VxAttributeFloat>(follow_, "Copies")->setValue(copies, true);
        attributeOf<VxAttributeFloat>(follow_, "Space")->setValue(space, true);
        auto asset = makeModel<VxModelAsset>("Engine");
        asset->addChild(quad, true);
        asset->addChild(follow_, true);
        auto model = makeModel<VxModelEntityAsset>("Engine 1");
        model->setAsset(asset);
        scene3D_ = new VxScreenScene3D(makeModel<VxModelScene>("Level"));
        entity_ = new VxEntityAssetCc(model, scene3D_);
        VxComponentFollow* found = nullptr;
        for (VxComponent* component : entity_->components()) {
            if (auto* kind = dynamic_cast<VxComponentFollow*>(component)) {
                found = kind;
            }
            if (auto* kind = dynamic_cast<VxComponentAnimation3D*>(component)) {
                source_ = kind;
            }
        }
        if (found != nullptr) {
            // The entity is not run by a scene here, so init is called by hand, once all
            // components exist and the source can be found.
            found->init();
        }
        return found;
    }

    // Moves the entity to x (or to the place) and updates the follower.
    void stepTo(VxComponentFollow* follow, float x) { stepTo(follow, Vec3(x, 0, 0)); }
    void stepTo(VxComponentFollow* follow, const Vec3& place)
    {
        follow->entityNode()->setPosition3D(place);
        // Only the follower is updated, not the entity, so nothing else in the set-up moves
        // between steps.
        follow->update(1.0f / 60.0f);
    }

    static void expectAt(const VxSprite3D* copy, const Vec3& expected)
    {
        EXPECT_LT(copy->getPosition3D().distance(expected), 1e-3f)
            << copy->getPosition3D().x << " " << copy->getPosition3D().y << " " << copy->getPosition3D().z;
    }

    std::shared_ptr<VxModelComponentFollow> follow_;
    VxScreenScene3D* scene3D_ = nullptr;
    VxEntityAssetCc* entity_ = nullptr;
    VxComponentAnimation3D* source_ = nullptr;
    const std::string quad_ = testsupport::meshPackBytes(testsupport::quadPack());
};

} // namespace

TEST_F(VxComponentFollowGLTest, CopiesSitAlongTheTrailSpaceApartFacingTheCopyBefore)
{
    VxComponentFollow* follow = follower(3, 20);
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(source_, nullptr);
    ASSERT_EQ(follow->copies().size(), 3u);
    // The source itself is hidden once copied; what the viewer sees are the copies.
    EXPECT_FALSE(source_->sprite()->isVisible());
    for (VxSprite3D* copy : follow->copies()) {
        // Copies are children of the scene, not of the entity; otherwise each move of the entity
        // would drag the whole trail along.
        EXPECT_EQ(copy->getParent(), scene3D_);
        EXPECT_EQ(copy->getCameraMask(), 2);
        EXPECT_FLOAT_EQ(copy->getScaleX(), source_->sprite()->getScaleX());
    }

    // At the start every copy sits at the entity plus the source's offset.
    stepTo(follow, 0);
    for (VxSprite3D* copy : follow->copies()) {
        expectAt(copy, Vec3(0, 50, 0));
    }
    for (int x = 1; x <= 100; ++x) {
        stepTo(follow, static_cast<float>(x));
    }
    // Copies are laid from the position of the update before, so the entity stands still for one
    // more update. Without it the first copy would be at 99, not 100; with it the three are at
    // 100, 80 and 60.
    stepTo(follow, 100);
    expectAt(follow->copies()[0], Vec3(100, 50, 0));
    expectAt(follow->copies()[1], Vec3(80, 50, 0));
    expectAt(follow->copies()[2], Vec3(60, 50, 0));
    // The entity moves along +x, so each copy's own z axis must point that way, towards the copy
    // before it. The first copy has none before it and is left out.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_LT((follow->copies()[i]->getRotationQuat() * Vec3(0, 0, 1)).distance(Vec3(1, 0, 0)), 1e-4f) << i;
    }

    // A count signal removes copies from the end.
    std::vector<VxSprite3D*> before = follow->copies();
    follow->receiveFloat(nullptr, follow_->attribute("Copies"), 1.0f);
    ASSERT_EQ(follow->copies().size(), 1u);
    EXPECT_EQ(follow->copies()[0], before[0]);
    // The count drops its fraction: 2.9 gives two copies, not three.
    follow->receiveFloat(nullptr, follow_->attribute("Copies"), 2.9f);
    EXPECT_EQ(follow->copies().size(), 2u);
}

TEST_F(VxComponentFollowGLTest, ACopyPastTheTrailSitsAtItsLastPoint)
{
    VxComponentFollow* follow = follower(3, 20);
    ASSERT_NE(follow, nullptr);
    // Trail points 0, 14.2, 28.4 and 42.6 behind the entity.
    for (float x : {0.0f, 14.2f, 28.4f, 42.6f, 42.6f}) {
        stepTo(follow, x);
    }
    // 20 behind 42.6 is 22.6, between the points at 14.2 and 28.4, so places are interpolated
    // along the trail. The last copy is expected on the oldest point, x 0, and not at 42.6 - 40 =
    // 2.6.
    expectAt(follow->copies()[1], Vec3(22.6f, 50, 0));
    expectAt(follow->copies()[2], Vec3(0, 50, 0));
}

TEST_F(VxComponentFollowGLTest, TheTrailStaysShortAndALostSourceLeavesTheCopiesWhereTheyAre)
{
    VxComponentFollow* follow = follower(3, 20);
    ASSERT_NE(follow, nullptr);
    for (int x = 0; x <= 10000; ++x) {
        stepTo(follow, static_cast<float>(x));
    }
    // After 10001 updates only a handful of points remain: old ones are dropped once they lie
    // beyond what the last copy, 40 units back, can need.
    EXPECT_GE(follow->trail().size(), 4u);
    EXPECT_LE(follow->trail().size(), 6u);
    // The last step went to 10000 and copies lag one update, so the first is at 9999 and the third
    // at 9999 - 2 × 20 = 9959.
    expectAt(follow->copies()[2], Vec3(9959, 50, 0));

    // A script takes the source away: the copies stay put.
    entity_->removeComponent(source_);
    // The entity is updated once after the removal and before the follower's next step, so that
    // the removal has taken effect when the follower looks for its source.
    entity_->update(1.0f / 60.0f);
    stepTo(follow, 20000);
    EXPECT_EQ(follow->sourceComponent(), nullptr);
    expectAt(follow->copies()[0], Vec3(9999, 50, 0));
    follow->receiveFloat(nullptr, follow_->attribute("Copies"), 5.0f);
    // New copies are made from the source, so without one a higher count adds nothing and the
    // three stay.
    EXPECT_EQ(follow->copies().size(), 3u);
}

TEST_F(VxComponentFollowGLTest, TheSceneMayGoFirstWithTheCopiesAsItsChildren)
{
    VxComponentFollow* follow = follower(2, 10);
    ASSERT_NE(follow, nullptr);
    scene3D_->addChild(entity_);
    entity_->release();
    // The scene holds the only counted reference of this set-up now; a pointer left here would
    // make TearDown release the entity again.
    entity_ = nullptr;
    stepTo(follow, 0);
    // The entity and its two copies, at the least.
    EXPECT_EQ(scene3D_->getChildrenCount() >= 3, true);
    // The scene destroys the entity, with its follower, and the copies together, so the follower
    // must cope with copies that are the scene's children. Getting through this line is the test.
    scene3D_->release();
    scene3D_ = nullptr;
}

TEST_F(VxComponentFollowGLTest, AHugeCountLaysNoMoreThanTheCap)
{
    // From the model.
    VxComponentFollow* follow = follower(2000000000.0f, 20);
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->copies().size(), static_cast<std::size_t>(VxComponentFollow::kMaxCopies));
    // From a signal, after fewer; the largest float too.
    follow->receiveFloat(nullptr, follow_->attribute("Copies"), 2.0f);
    ASSERT_EQ(follow->copies().size(), 2u);
    // Neither value is a usable count, and the larger does not fit an integer at all, so the cap
    // has to be applied before the conversion.
    for (float huge : {2000000000.0f, 3.4e38f}) {
        follow->receiveFloat(nullptr, follow_->attribute("Copies"), huge);
        EXPECT_EQ(follow->copies().size(), static_cast<std::size_t>(VxComponentFollow::kMaxCopies));
    }
    // Travel keeps the trail bounded by the capped count.
    for (int x = 0; x <= 2000; x += 10) {
        stepTo(follow, static_cast<float>(x));
    }
    // One point for every 10 units over 20 units a copy, plus a few spare; the bound grows with
    // the capped count, not with the one asked for.
    EXPECT_LE(follow->trail().size(), static_cast<std::size_t>(20 * VxComponentFollow::kMaxCopies / 10 + 3));
}

TEST_F(VxComponentFollowGLTest, CopiesDrawInTheSourcesLookOfTheirMakingAndKeepIt)
{
    // An unlit quad showing a green texture; the copies are drawn by the test's camera.
    const std::shared_ptr<VxModelSpriteContainer> green = testsupport::solidTexture(folder.path(), 4, 0, 200, 0);
    // An unlit material shows the texture's colour as it is, so pixels can be compared with it
    // within a small tolerance.
    VxComponentFollow* follow = follower(3, 200, "kShadeless", green);
    ASSERT_NE(follow, nullptr);
    ASSERT_EQ(follow->copies().size(), 3u);
    // Put under the test's own scene, the copies are reached by its camera when it renders.
    scene->addChild(scene3D_);
    // Towards the camera and to the right: the copies spread out before it.
    for (int i = 0; i <= 300; ++i) {
        // Runs from (-150, 0, -900) to (150, 0, -300), about 671 units, which leaves room for the
        // third copy 400 units back.
        stepTo(follow, Vec3(-150.0f + static_cast<float>(i), 0, -900.0f + 2.0f * static_cast<float>(i)));
    }
    // Renders once and then checks every copy, so one failure does not hide the others.
    const auto copiesSeenAs = [&](const engine::Color4B& colour) {
        render();
        for (std::size_t i = 0; i < follow->copies().size(); ++i) {
            EXPECT_TRUE(seenAs(follow->copies()[i]->getPosition3D(), colour, 4)) << "copy " << i;
        }
    };
    const engine::Color4B greenSeen(0, 200, 0, 255);
    copiesSeenAs(greenSeen);

    // What the source shows afterwards reaches no copy.
    source_->setColor(engine::Color4F(255, 0, 0, 255));
    copiesSeenAs(greenSeen);
    // The tint goes back to white before the texture changes, so the copy added later shows the
    // plain blue and not a mix with red.
    source_->setColor(engine::Color4F(255, 255, 255, 255));
    source_->setTextureModel(testsupport::solidTexture(folder.path(), 4, 0, 0, 200));
    copiesSeenAs(greenSeen);
    // A copy added later takes the look of that moment.
    follow->receiveFloat(nullptr, follow_->attribute("Copies"), 4.0f);
    ASSERT_EQ(follow->copies().size(), 4u);
    // Its turn is taken from where it stood before: the second update settles it.
    stepTo(follow, Vec3(150, 0, -300));
    stepTo(follow, Vec3(150, 0, -300));
    // The older copies are hidden so that none can stand in front of the new one when its pixel is
    // read.
    for (std::size_t i = 0; i < 3; ++i) {
        follow->copies()[i]->setVisible(false);
    }
    render();
    EXPECT_TRUE(seenAs(follow->copies()[3]->getPosition3D(), engine::Color4B(0, 0, 200, 255), 4));
    // The model controller is shared and outlives the test, so the models made here are cleared
    // from it.
    VxModelController::getInstance()->clearAllModels();
}
