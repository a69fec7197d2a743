// The label and trail components on asset entities placed by hand in the
// test's engine scene (no 3D scene: the label's container is always
// visible), and an entity holding all five drawing and animating kinds of
// 3D entities torn down in either order.

#include "behaviours/world3d/VxComponentLabel.h"
#include "behaviours/world3d/VxComponentTrail.h"

#include "behaviours/world3d/VxComponentAnimation.h"
#include "behaviours/world3d/VxComponentKeyframeAnimation.h"
#include "behaviours/world3d/VxComponentSubScene.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3DCache.h"
#include "engine/3d/MotionStreak3D.h"
#include "engine/action/ActionManager.h"
#include "engine/base/BlendFunc.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/label/LabelBMFont.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeKeyframeAnimation.h"
#include "models/attributes/VxAttributeSubScene.h"
#include "models/components/VxModelComponentAnimation.h"
#include "models/components/VxModelComponentKeyframeAnimation.h"
#include "models/components/VxModelComponentLabel.h"
#include "models/components/VxModelComponentSubScene.h"
#include "models/components/VxModelComponentTrail.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelFont.h"
#include "models/resources/VxModelKeyframeAnimation.h"
#include "models/resources/VxModelSubScene.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/MeshSceneGLTest.h"
#include "support/AnimationPackWriter.h"
#include "support/TestImages.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

using engine::Vec2;
using engine::Vec3;

namespace {

// Fixture that builds component models, wraps them in an entity under the test's own scene and
// lets the tests reach the resulting component through only(). The tests then drive that component
// by hand with signals and update() calls, so each check follows a known number of steps.
class LabelsAndTrails : public MeshSceneGLTest {
protected:
    void SetUp() override
    {
        // Read before the base fixture is set up, so that TearDown can put back the value that
        // held before the test.
        transitionTime_ = engine::Animate3D::getTransitionTime();
        MeshSceneGLTest::SetUp();
    }
    void TearDown() override
    {
        engine::Animate3D::setTransitionTime(transitionTime_);
        // The fonts that font() registers sit in the shared controller, so they are cleared here
        // to keep them out of the next test. An entity still in the scene at this point is
        // destroyed afterwards, by the base teardown, and has to cope with the cleared store.
        VxModelController::getInstance()->clearAllModels();
        MeshSceneGLTest::TearDown();
    }

    // A registered font whose one glyph "0" is a white 4 × 6 block.
    std::shared_ptr<VxModelFont> font()
    {
        // Registering the model gives it the id by which a label's "Font" text refers to it.
        auto model = addNewModel<VxModelFont>("Digits");
        EXPECT_TRUE(engine::FileUtils::createDirectories(folder.path() + "data/fonts"));
        // Character 48 is the digit 0. It advances 5 for a width of 4, which leaves one empty
        // column between two letters.
        writeFile(model->filePath(), "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\n"
                                     "page id=0 file=\"page.png\"\n"
                                     "char id=48 x=0 y=0 width=4 height=6 xoffset=0 yoffset=0 xadvance=5\n");
        // Opaque white over the whole page, so a pixel inside a letter reads as plain white.
        writePng("data/fonts/page.png", 8, 8, testsupport::solidPixels(8, 8, 255, 255, 255, 255));
        return model;
    }

    // An asset entity holding the component model, in the test's scene at the position, initialised.
    VxEntityAssetCc* holder(const std::shared_ptr<VxModel>& component, const Vec3& position = Vec3())
    {
        auto asset = makeModel<VxModelAsset>("Asset");
        asset->addChild(component, true);
        auto model = makeModel<VxModelEntityAsset>("E");
        model->setAsset(asset);
        // The constructor already creates the components, which is why a test can signal one
        // before initEntity(). Their nodes, such as the trail's streak, can be relied on once
        // initEntity() has run.
        auto* entity = new VxEntityAssetCc(model, nullptr);
        entity->setPosition3D(position);
        scene->addChild(entity);
        // The scene holds its own reference after addChild, so dropping the one from new leaves
        // the scene as owner. The returned pointer is borrowed and must not be used after the
        // entity is removed from its parent.
        entity->release();
        entity->initEntity();
        entity->startComponents();
        return entity;
    }

    // The font is given as the text of its id, so "7" asks for the font with id 7, while a word
    // such as "Digits" counts as id 0 and yields no label. The text "00" uses the one glyph that
    // the test font has.
    static std::shared_ptr<VxModelComponentLabel> labelModel(const std::string& fontText, const std::string& alignment)
    {
        auto model = makeModel<VxModelComponentLabel>("Score");
        attributeOf<VxAttributeString>(model, "Font")->setValue(fontText, true);
        attributeOf<VxAttributeString>(model, "Alignment")->setValue(alignment, true);
        attributeOf<VxAttributeString>(model, "Text")->setValue("00", true);
        attributeOf<VxAttributeBool>(model, "Enabled")->setValue(true, true);
        // Ten times the size turns the 4 × 6 glyph into a block of 40 × 60, large enough to be
        // probed at a single pixel.
        attributeOf<VxAttributeVector3D>(model, "Scale")->setValue(Vec3(10, 10, 10), true);
        return model;
    }

    // The attributes not set here keep their defaults, so a test that needs an offset sets
    // "Position" on the returned model before the entity is initialised.
    static std::shared_ptr<VxModelComponentTrail> trailModel(bool enabled, const std::string& blending = "kDisabled")
    {
        auto model = makeModel<VxModelComponentTrail>("Ribbon");
        attributeOf<VxAttributeBool>(model, "Enabled")->setValue(enabled, true);
        attributeOf<VxAttributeString>(model, "Blending")->setValue(blending, true);
        return model;
    }

    template <typename Kind>
    static Kind* only(const VxEntityAssetCc* entity)
    {
        // Null means either that the entity does not hold exactly one component or that its one
        // component is of another kind, so callers assert on the result before using it. With
        // several components, componentForModel() is the way to reach one.
        return entity->components().size() == 1 ? dynamic_cast<Kind*>(entity->components()[0]) : nullptr;
    }

    // The keyframe node of the last test sets the engine-wide blending time.
    float transitionTime_ = 0.0f;
};

} // namespace

// Goes through the alignments on the nodes alone, then renders one label to see its pixels, and
// ends with a label whose font cannot be found.
TEST_F(LabelsAndTrails, ALabelShowsItsTextAlignedAsToldAndItsLettersTakeTheDepth)
{
    const std::string id = std::to_string(font()->id());
    struct Case {
        const char* alignment;
        Vec2 anchor;
        engine::TextHAlignment align;
    };
    // The anchor follows the alignment, so that the text grows away from the entity's place: x 0
    // puts its left edge there, 0.5 its middle and 1 its right edge. Justified has no counterpart
    // here and is expected to act like left.
    const Case cases[] = {
        {"kCCTextAlignmentCenter", {0.5f, 0.5f}, engine::TextHAlignment::CENTER},
        {"kCCTextAlignmentLeft", {0.0f, 0.5f}, engine::TextHAlignment::LEFT},
        {"kCCTextAlignmentRight", {1.0f, 0.5f}, engine::TextHAlignment::RIGHT},
        {"kCCTextAlignmentJustified", {0.0f, 0.5f}, engine::TextHAlignment::LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        VxEntityAssetCc* entity = holder(labelModel(id, c.alignment));
        auto* label = only<VxComponentLabel>(entity);
        // The order matters: a component of the wrong kind or without its nodes ends the test
        // here, before the lines below reach through the pointers.
        ASSERT_TRUE(label && label->label() && label->container());
        EXPECT_EQ(label->label()->getString(), "00");
        EXPECT_EQ(label->label()->getAnchorPoint(), c.anchor);
        EXPECT_EQ(label->label()->getAlignment(), c.align);
        EXPECT_EQ(label->container()->getParent(), entity);
        EXPECT_TRUE(label->container()->isAlwaysVisible()); // no scene
        label->setGlobalDepth(4.0f);
        ASSERT_FALSE(label->label()->getChildren().empty());
        // The letters are child nodes with a global depth of their own, so a depth set on the
        // component has to be handed on to them to have an effect.
        EXPECT_EQ(label->label()->getChildren()[0]->getGlobalZOrder(), 4.0f);
        entity->removeFromParent();
    }

    // The text shows where the entity stands; hidden through "Enabled".
    VxEntityAssetCc* entity = holder(labelModel(id, "kCCTextAlignmentCenter"), Vec3(568, 320, 0));
    auto* label = only<VxComponentLabel>(entity);
    ASSERT_NE(label, nullptr);
    render();
    // A letter advances 5 × 10 = 50 units, so of the two centred letters the first one covers the
    // point 20 units left of the middle.
    EXPECT_TRUE(pixelNear(568 - 20, 320, engine::Color4B(255, 255, 255, 255), 8));
    // The attribute passed along names the port that the signal is for; there is no sending
    // component, hence the null.
    label->receiveBool(nullptr, label->model()->attribute("Enabled"), false);
    render();
    EXPECT_TRUE(pixelNear(568 - 20, 320, engine::Color4B(0, 0, 0, 255), 8));

    // "Font" not a number: id 0, no font, nothing made.
    VxEntityAssetCc* none = holder(labelModel("Digits", "kCCTextAlignmentCenter"));
    auto* empty = only<VxComponentLabel>(none);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->label(), nullptr);
    EXPECT_EQ(empty->container(), nullptr);
    // Without a label the depth reads as the largest float, not as 0, which would be a usable
    // depth.
    EXPECT_EQ(empty->globalDepth(), std::numeric_limits<float>::max());
}

// The first part covers how "Enabled" and an early signal decide the starting visibility. The
// second follows one hidden trail through three updates and checks the child count of the scene
// before and after.
TEST_F(LabelsAndTrails, ATrailLivesInTheParentFollowsWhileHiddenAndLeavesWithTheEntity)
{
    struct Case {
        bool enabled;
        int signal; // before init: 1 true, -1 false, 0 none
        bool visible;
    };
    // A signal that arrives before init wins over the model's "Enabled": true with a false signal
    // starts hidden, and false with a true signal starts visible.
    for (const Case& c : {Case{true, 0, true}, Case{false, 0, false}, Case{true, -1, false}, Case{false, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.signal);
        auto asset = makeModel<VxModelAsset>("Asset");
        auto model = trailModel(c.enabled);
        asset->addChild(model, true);
        auto entityModel = makeModel<VxModelEntityAsset>("E");
        entityModel->setAsset(asset);
        // Built by hand and not through holder(), because the signal has to arrive between the
        // constructor and initEntity(), which holder() runs in one go.
        auto* entity = new VxEntityAssetCc(entityModel, nullptr);
        scene->addChild(entity);
        entity->release();
        auto* trail = only<VxComponentTrail>(entity);
        ASSERT_NE(trail, nullptr);
        if (c.signal != 0) {
            trail->receiveBool(nullptr, model->attribute("Enabled"), c.signal > 0);
        }
        entity->initEntity();
        ASSERT_NE(trail->streak(), nullptr);
        EXPECT_EQ(trail->streak()->isVisible(), c.visible);
        // The streak is a sibling of the entity, not its child. As a child it would be carried
        // along, and the ribbon could not stay behind.
        EXPECT_EQ(trail->streak()->getParent(), scene);
        entity->removeFromParent();
    }

    const std::size_t children = scene->getChildrenCount();
    auto model = trailModel(true);
    // The offset is in model units of 50 node units each, so 1 becomes the y of 50 expected below.
    attributeOf<VxAttributeVector3D>(model, "Position")->setValue(Vec3(0, 1, 0), true);
    VxEntityAssetCc* entity = holder(model, Vec3(100, 0, 0));
    auto* trail = only<VxComponentTrail>(entity);
    ASSERT_TRUE(trail && trail->streak());
    trail->receiveBool(nullptr, model->attribute("Enabled"), false);
    EXPECT_FALSE(trail->streak()->isVisible());
    // The first update sweeps across the way from the origin (+x).
    trail->update(0.1f);
    // The axis is the direction of movement crossed with +y and brought to length 1: +x × +y gives
    // +z here, and +z × +y gives -x after the next move.
    EXPECT_EQ(trail->streak()->getSweepAxis(), Vec3(0, 0, 1));
    entity->setPosition3D(Vec3(100, 0, 10)); // moving along +z
    trail->update(0.1f);
    EXPECT_EQ(trail->streak()->getPosition3D(), Vec3(100, 50, 10));
    EXPECT_EQ(trail->streak()->getSweepAxis(), Vec3(-1, 0, 0));
    trail->update(0.1f); // no movement: a zero axis, no NaN
    // With no movement there is no direction to bring to length 1, and dividing by that zero
    // length would spread NaN into the ribbon.
    EXPECT_EQ(trail->streak()->getSweepAxis(), Vec3(0, 0, 0));
    // Two more children: the entity and the streak it put beside itself. Removing the entity has
    // to take both away, since the scene would otherwise keep the streak.
    EXPECT_EQ(scene->getChildrenCount(), children + 2);
    entity->removeFromParent();
    EXPECT_EQ(scene->getChildrenCount(), children);
}

// Uses a parent with its own place, turn and scale, so that a head computed in world space and
// written unconverted into the streak would show up as a wrong position.
TEST_F(LabelsAndTrails, TheRibbonsHeadIsPlacedInTheSpaceOfAMovedTurnedScaledParent)
{
    // The entity under a parent that is moved, turned a quarter about y and doubled.
    auto* parent = engine::Node::create();
    parent->setPosition3D(Vec3(1000, 0, -500));
    parent->setRotation3D(Vec3(0, 90, 0));
    parent->setScale(2.0f);
    scene->addChild(parent);
    auto model = trailModel(true);
    attributeOf<VxAttributeVector3D>(model, "Position")->setValue(Vec3(0, 1, 0), true);
    auto asset = makeModel<VxModelAsset>("Asset");
    asset->addChild(model, true);
    auto entityModel = makeModel<VxModelEntityAsset>("E");
    entityModel->setAsset(asset);
    auto* entity = new VxEntityAssetCc(entityModel, nullptr);
    entity->setPosition3D(Vec3(10, 0, 0));
    parent->addChild(entity);
    entity->release();
    entity->initEntity();
    auto* trail = only<VxComponentTrail>(entity);
    ASSERT_TRUE(trail && trail->streak());
    // The streak goes to whatever node holds the entity, so its position is read in that node's
    // space.
    EXPECT_EQ(trail->streak()->getParent(), parent);
    // In the parent's space the head is the entity's place plus the offset, wherever the parent is.
    trail->update(0.1f);
    // Entity x 10 plus the offset of 1 × 50 in y gives (10, 50, 0). Neither the parent's scale of
    // 2 nor its turn enters, and the tolerance leaves room for float rounding.
    EXPECT_LT(trail->streak()->getPosition3D().distance(Vec3(10, 50, 0)), 1e-3f);
    // Parent and entity both change between two updates, yet just the entity's own step from x 10
    // to 20 may count. The head therefore moves along +x, which gives the sweep axis +z checked
    // below.
    parent->setPosition3D(Vec3(-300, 40, 20));
    parent->setRotation3D(Vec3(0, -30, 0));
    entity->setPosition3D(Vec3(20, 0, 0));
    trail->update(0.1f);
    EXPECT_LT(trail->streak()->getPosition3D().distance(Vec3(20, 50, 0)), 1e-3f);
    EXPECT_EQ(trail->streak()->getSweepAxis(), Vec3(0, 0, 1));
    parent->removeFromParent();
}

TEST_F(LabelsAndTrails, TheTrailBlendsAsItsBlendingSays)
{
    struct Case {
        const char* blending;
        engine::BlendFunc blend;
    };
    const Case cases[] = {
        {"kDisabled", engine::BlendFunc::DISABLE},
        {"kAlphaPremultiplied", engine::BlendFunc::ALPHA_PREMULTIPLIED},
        {"kAlphaNonPremultiplied", engine::BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {"kAdditive", engine::BlendFunc::ADDITIVE},
    };
    for (const Case& c : cases) {
        VxEntityAssetCc* entity = holder(trailModel(true, c.blending));
        auto* trail = only<VxComponentTrail>(entity);
        ASSERT_TRUE(trail && trail->streak());
        EXPECT_EQ(trail->streak()->getBlendFunc(), c.blend) << c.blending;
        // Holds for "kDisabled" too: the ribbon is not treated as opaque even when it is drawn
        // without blending.
        EXPECT_FALSE(trail->streak()->isOpaque());
        entity->removeFromParent();
    }
}

// Runs two rounds with the same set of components. The first removes the entity while the scene
// stands, the second leaves it in place, so that it is destroyed together with the scene.
TEST_F(LabelsAndTrails, AnEntityWithEveryKindGoesBeforeOrWithItsScene)
{
    ASSERT_TRUE(engine::FileUtils::createDirectories(folder.path() + "data/animations"));
    const std::string fontId = std::to_string(font()->id());
    for (bool entityFirst : {true, false}) {
        SCOPED_TRACE(entityFirst ? "entity first" : "scene first");
        auto subScene = makeModel<VxModelSubScene>("Imported");
        auto root = makeModel<VxModelEntityAsset>("Root");
        root->setAsset(makeModel<VxModelAsset>("Root asset"));
        auto leaf = makeModel<VxModelEntityAsset>("Leaf");
        leaf->setAsset(makeModel<VxModelAsset>("Leaf asset"));
        root->addChild(leaf, true);
        subScene->addChild(root, true);
        auto sub = makeModel<VxModelComponentSubScene>("Sub");
        attributeOf<VxAttributeSubScene>(sub, "Scene")->setValue(subScene, true);
        attributeOf<VxAttributeBool>(sub, "Enabled")->setValue(true, true);

        auto walk = makeModel<VxModelKeyframeAnimation>("Walk");
        // Each round has its own id, set before filePath() is asked, to keep the two animations
        // apart.
        walk->setId(entityFirst ? 5 : 6);
        writeFile(walk->filePath(),
                  testsupport::animationPackBytes({{{"Leaf asset", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}}}}));
        auto keyframes = makeModel<VxModelComponentKeyframeAnimation>("Keys");
        attributeOf<VxAttributeKeyframeAnimation>(keyframes, "Animation")->setValue(walk, true);
        attributeOf<VxAttributeBool>(keyframes, "Looped")->setValue(true, true);
        attributeOf<VxAttributeBool>(keyframes, "Play")->setValue(true, true);
        // This connection tells the keyframe component which sub scene to animate; the
        // isAnimationPlaying() check below depends on it.
        keyframes->attribute("Self")->connect(sub->attribute("Animation"), true);

        auto flash = makeModel<VxModelComponentAnimation>("Flash");
        auto frames = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
        frames->setDuration(0.5f);
        frames->addChild(createVxModelObjectImage(), true);
        attributeOf<VxAttributeAnimation>(flash, "Animation")->setValue(frames, true);
        attributeOf<VxAttributeBool>(flash, "3D Mode")->setValue(true, true);
        attributeOf<VxAttributeBool>(flash, "Billboard")->setValue(true, true);

        auto asset = makeModel<VxModelAsset>("Everything");
        for (const std::shared_ptr<VxModel>& c : std::vector<std::shared_ptr<VxModel>>{
                 sub, keyframes, flash, labelModel(fontId, "kCCTextAlignmentLeft"), trailModel(true)}) {
            asset->addChild(c, true);
        }
        auto model = makeModel<VxModelEntityAsset>("E");
        model->setAsset(asset);
        auto* entity = new VxEntityAssetCc(model, nullptr);
        scene->addChild(entity);
        entity->release();
        entity->initEntity();
        entity->startComponents();
        // only() would return null here, as the entity holds five components.
        auto* subScene3D = dynamic_cast<VxComponentSubScene*>(entity->componentForModel(sub));
        ASSERT_NE(subScene3D, nullptr);
        EXPECT_TRUE(subScene3D->isAnimationPlaying(walk));
        for (int i = 0; i < 3; ++i) {
            // The test ticks the action manager itself, ahead of the entity. Three steps of 0.1
            // make 0.3, so the flash with its duration of 0.5 is still running when the entity
            // goes.
            engine::Director::getInstance()->getActionManager()->update(0.1f);
            entity->update(0.1f);
        }
        render();
        if (entityFirst) {
            entity->removeFromParent();
            // Drawing once more shows that nothing of the removed entity is still reached by the
            // renderer.
            render();
        }
    }
    // The cache is shared by the whole process, so what was loaded from this test's folder is
    // dropped before another test can get it.
    engine::Animation3DCache::getInstance()->removeAllAnimations();
    // The scene (with the second entity) goes in the fixture's teardown.
}

TEST_F(LabelsAndTrails, ARibbonShowsBehindAMovingEntityAndGoesWithIt)
{
    VxEntityAssetCc* entity = holder(trailModel(true), Vec3(-150, -100, -400));
    entity->setCameraMask(2, true);
    auto* trail = only<VxComponentTrail>(entity);
    ASSERT_TRUE(trail && trail->streak());
    // The mask set on the entity reaches its children, but the streak is a sibling, so it needs
    // the mask itself to be seen by the same camera.
    trail->streak()->setCameraMask(2, true);
    for (int i = 0; i <= 30; ++i) {
        entity->setPosition3D(Vec3(-150.0f + 10.0f * static_cast<float>(i), -100, -400));
        // Order within a step: the entity moves, the trail places the streak's head there, and the
        // scheduler then lets the streak grow its ribbon. The 31 steps take x from -150 to 150.
        trail->update(0.02f);
        engine::Director::getInstance()->getScheduler()->update(0.02f);
    }
    render();
    const engine::Color4B black(0, 0, 0, 255);
    // The entity passed x 0 at step 15, which is 15 × 0.02 = 0.3 seconds before the end, so the
    // ribbon must still be visible there. The next probe, 60 units lower, lies off the ribbon and
    // shows the background.
    EXPECT_FALSE(seenAs(Vec3(0, -100, -400), black, 8)); // behind the entity, on the ribbon
    EXPECT_TRUE(seenAs(Vec3(0, -160, -400), black, 8));
    entity->removeFromParent();
    render();
    EXPECT_TRUE(seenAs(Vec3(0, -100, -400), black, 8));
}
