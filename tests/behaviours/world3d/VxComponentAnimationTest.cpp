// The 2D animation component on asset entities of a running 3D scene.

#include "behaviours/world3d/VxComponentAnimation.h"

#include "Entity3DComponentFixture.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/3d/BillBoard.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/components/VxModelComponentAnimation.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "player/world2d/VxPAnimationObject.h"
#include "scene3d/rendering/VxSprite3D.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

using engine::Vec3;

namespace {

// Drives the 2D animation component through entities hosted in a running 3D scene and checks when
// its player shows, which node holds it and what boxes it reports. Each test builds component
// models with animationComponent, hands them to host, then finds the live component on the
// returned entity and reaches its player through playerOf. Signals are given by calling
// receiveBool directly, and time moves by calling frame. The values set in the model, depth order
// 7 and z 2, come back in the expected z orders and depths, so changing one means changing the
// other.
class Animations2D : public Entity3DComponentFixture {
protected:
    // A component model of an animation of one image lasting `duration` seconds (none when 0).
    static std::shared_ptr<VxModelComponentAnimation> animationComponent(float duration, bool mode3D, bool billboard)
    {
        auto c = makeModel<VxModelComponentAnimation>("Flash");
        // A duration of 0 leaves the "Animation" attribute unset, which is how a test asks for a
        // component that never gets a player.
        if (duration > 0) {
            auto animation = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
            animation->setDuration(duration);
            animation->addChild(createVxModelObjectImage(), true);
            attributeOf<VxAttributeAnimation>(c, "Animation")->setValue(animation, true);
        }
        attributeOf<VxAttributeBool>(c, "3D Mode")->setValue(mode3D, true);
        attributeOf<VxAttributeBool>(c, "Billboard")->setValue(billboard, true);
        // 7 differs from the z order of 100 that the 3D position leads to, so a check can tell
        // which of the two placed the node.
        attributeOf<VxAttributeInt>(c, "Depth Order")->setValue(7, true);
        attributeOf<VxAttributeVector3D>(c, "Position 3D")->setValue(Vec3(0, 0, 2), true);
        return c;
    }
    static VxPAnimationObject* playerOf(const VxComponentAnimation* c)
    {
        // A null node stays null through the cast, so tests can assert on the result before using
        // it.
        return static_cast<VxPAnimationObject*>(c->animationNode());
    }
};

} // namespace

TEST_F(Animations2D, AWiredEnabledWaitsEveryTrueRestartsAndEachWrapSendsEnd)
{
    auto model = animationComponent(0.25f, false, false);
    auto switcher = VxTestComponentModel::make("Switch");
    // The link alone makes the component start hidden; no signal has to pass through it. An
    // unwired "Enabled" shows the player at once, as the container test checks.
    switcher->out->connect(model->attribute("Enabled"), true);
    auto ends = VxTestComponentModel::make("Ends");
    model->attribute("End")->connect(ends->in, true);
    VxEntityAssetCc* owner = host({model, switcher, ends});
    auto* c = kindOf<VxComponentAnimation>(owner);
    ASSERT_TRUE(c && playerOf(c));
    EXPECT_FALSE(playerOf(c)->isVisible());
    // Whatever was recorded while the entity was being set up is dropped, so the lines counted
    // below come from the run alone.
    VxRecordingComponent::record().clear();
    c->receiveBool(nullptr, model->attribute("Enabled"), true);
    EXPECT_TRUE(playerOf(c)->isVisible());
    for (int i = 0; i < 7; ++i) {
        frame(owner); // two wraps of 0.25 s, then a step into the third run
    }
    std::vector<std::string> endLines;
    for (const std::string& line : VxRecordingComponent::record()) {
        // Other calls on the recording component may be logged as well; only the signals that came
        // through the "End" link count.
        if (line.find("receiveBool") != std::string::npos) {
            endLines.push_back(line);
        }
    }
    // Each wrap sends a single true and no false in between, so two wraps give two equal lines.
    EXPECT_EQ(endLines, (std::vector<std::string>{"Ends receiveBool 1 In", "Ends receiveBool 1 In"}));
    EXPECT_GT(playerOf(c)->time(), 0.0f);
    // The player is already visible and part-way through a run here, so a repeated true must
    // rewind it to exactly 0 rather than be ignored as no change.
    c->receiveBool(nullptr, model->attribute("Enabled"), true);
    EXPECT_EQ(playerOf(c)->time(), 0.0f);
    c->receiveBool(nullptr, model->attribute("Enabled"), false);
    EXPECT_FALSE(playerOf(c)->isVisible());
}

TEST_F(Animations2D, ThePlayerHangsFlatInABillboardOrInA3DSprite)
{
    struct Case {
        const char* what;
        bool only2D;
        bool billboard;
        bool twoSided;
        bool expectBillboard;
        bool cullFace;
    };
    // The last row asks for a billboard yet expects none: a 2D-only scene overrides the
    // component's own setting, and culling is expected off there though "2 Sided" is false.
    const Case cases[] = {
        {"billboard", false, true, false, true, true},
        {"3D sprite", false, false, false, false, true},
        {"2-sided 3D sprite", false, false, true, false, false},
        {"billboard in a 2D-only scene", true, true, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sceneModel_ = makeModel<VxModelScene>("Level");
        attributeOf<VxAttributeBool>(sceneModel_, "Essential Mode")->setValue(k.only2D, true);
        attributeOf<VxAttributeBool>(sceneModel_, "2D Mode")->setValue(k.only2D, true);
        auto model = animationComponent(1.0f, true, k.billboard);
        attributeOf<VxAttributeBool>(model, "2 Sided")->setValue(k.twoSided, true);
        VxEntityAssetCc* owner = host({model});
        auto* c = kindOf<VxComponentAnimation>(owner);
        ASSERT_TRUE(c && playerOf(c) && c->container());
        EXPECT_TRUE(playerOf(c)->isVisible()); // "Enabled" unwired: shown at once
        EXPECT_EQ(playerOf(c)->getParent(), c->container());
        EXPECT_EQ(c->container()->getParent(), owner);
        EXPECT_EQ(c->container()->getLocalZOrder(), 100); // position z 2 × 50
        // Depth is reported in model units, so z stays 2 here while the container's z order is
        // scaled by 50.
        EXPECT_FLOAT_EQ(c->globalDepth(), 2.0f);
        EXPECT_EQ(dynamic_cast<engine::BillBoard*>(c->container()) != nullptr, k.expectBillboard);
        // The cullFace column is compared only when the container is a sprite of this type; for
        // other containers it has no effect.
        if (auto* sprite = dynamic_cast<VxSprite3D*>(c->container())) {
            EXPECT_EQ(sprite->isCullFaceEnabled(), k.cullFace);
        }
        // Off 3D mode the player sits under the entity at "Depth Order" and the container goes.
        const std::size_t children = owner->getChildrenCount();
        c->set3DMode(false);
        EXPECT_EQ(playerOf(c)->getParent(), owner);
        EXPECT_EQ(playerOf(c)->getLocalZOrder(), 7);
        EXPECT_EQ(c->container(), nullptr);
        // The count is unchanged because one child replaces another: the container leaves the
        // entity and the player becomes its direct child.
        EXPECT_EQ(owner->getChildrenCount(), children);
        c->setDepthOrder(3);
        EXPECT_FLOAT_EQ(c->globalDepth(), 7.0f); // the model's "Depth Order", not the stored one
        // The test framework runs SetUp and TearDown once per test, not per case, so the loop does
        // it by hand. It ends on SetUp because the framework still calls TearDown after the body.
        TearDown();
        top_ = nullptr;
        SetUp();
    }
}

TEST_F(Animations2D, WithoutFramesThereIsNoPlayerAndBoxesAreInModelUnits)
{
    auto empty = animationComponent(0, true, true);
    auto shown = animationComponent(1.0f, false, false);
    VxEntityAssetCc* owner = host({empty, shown});
    auto* none = dynamic_cast<VxComponentAnimation*>(owner->componentForModel(empty));
    auto* c = dynamic_cast<VxComponentAnimation*>(owner->componentForModel(shown));
    ASSERT_TRUE(none && c && playerOf(c));
    EXPECT_EQ(none->animationNode(), nullptr);
    // With no player the depth is the largest float, a value no real position would reach.
    EXPECT_EQ(none->globalDepth(), std::numeric_limits<float>::max());
    EXPECT_TRUE(none->localAABB().isEmpty());
    none->setPosition(Vec3(1, 2, 3)); // stored only

    const engine::Rect rect = playerOf(c)->getBoundingBox();
    const engine::AABB box = c->localAABB();
    // The player's rectangle is in engine units and the component's box in model units, 50 to 1.
    // The box is flat, with both z bounds at 0.
    EXPECT_FLOAT_EQ(box._min.x, rect.getMinX() / 50.0f);
    EXPECT_FLOAT_EQ(box._max.y, rect.getMaxY() / 50.0f);
    EXPECT_EQ(box._min.z, 0.0f);
    EXPECT_EQ(box._max.z, 0.0f);
    // Positions are set in engine units, so x 100 shifts the transformed box by 100 / 50 = 2.
    c->setPosition(Vec3(100, 0, 0));
    EXPECT_FLOAT_EQ(c->transformedAABB()._min.x, rect.getMinX() / 50.0f + 2.0f);
}
