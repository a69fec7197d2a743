/*
 * Checks animations that a script makes from an animation model and a component. A successful
 * construction hangs an animation node in a billboard on the component's entity, and the script
 * object's methods then place, scale, fade, show and play that node. The tests act through script
 * rows and read the outcome from the native node, which they find by walking the entity's
 * children. Playing time moves forward when a test steps the scheduler, and the frame on show is
 * recognised by its width.
 */
#include "bindings/VxJsAnimation.h"

#include "ScriptPlacedSceneFixture.h"
#include "bindings/VxJsModelWrapper.h"
#include "engine/3d/BillBoard.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "player/interface/VxPObjectImage.h"
#include "player/world2d/VxPAnimationObject.h"
#include "scene3d/entities/VxEntityAssetCc.h"

#include <memory>
#include <string>
#include <vector>

// The scene of the scene functions with `crate` and `other` (the two
// Crates) and `am`, an AnimationModel of a 10 s animation of one image of
// three frames, 10, 20 and 30 wide.
class AnimationFunctions : public SceneFunctions {
protected:
    void SetUp() override
    {
        SceneFunctions::SetUp();
        crate_ = static_cast<VxEntityAssetCc*>(scene_->findEntities("Crate")[0]);
        other_ = static_cast<VxEntityAssetCc*>(scene_->findEntities("Crate")[1]);
        define("crate", crate_->jsObject());
        define("other", other_->jsObject());

        // TearDown takes this container out of the model controller again.
        pictures_ = addNewModel<VxModelSpriteContainer>("Pictures 64");
        for (int i = 0; i < 3; ++i) {
            auto sprite = makeModel<VxModelSprite>();
            pictures_->addChild(sprite, true);
            // Widths of 10, 20 and 30 tell the three frames apart: index i is 10 * (i + 1) wide.
            addBlankFrame(sprite->spriteFrameName(), 10.0f * (i + 1), 10.0f);
        }
        auto image = std::static_pointer_cast<VxModelObjectImage>(createVxModelObjectImage());
        image->setImage(pictures_);
        animation_ = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
        // Ten seconds is well beyond the 1.3 s a test plays in one go, so no time check meets the
        // end of the animation.
        animation_->setDuration(10.0f);
        animation_->addChild(image, true);
        JSAutoRealm realm(cx(), host()->global());
        // The wrapper is made from a raw pointer; animation_ is the fixture's own hold on the
        // model during the test.
        define("am", VxJsModelWrapper::wrap(cx(), VxJsModelWrapper::animationModelClass(), animation_.get()));
    }

    // The sprite frame cache and the model controller are singletons that outlast the fixture, so
    // what SetUp put there has to come out again or the next test would find it. The frame names
    // are read from the sprites, hence the frames go while the container is still at hand.
    void TearDown() override
    {
        for (const std::shared_ptr<VxModelSprite>& sprite : pictures_->sprites()) {
            engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(sprite->spriteFrameName());
        }
        VxModelController::getInstance()->removeModel(pictures_);
        SceneFunctions::TearDown();
    }

    // The animation nodes hung in billboards on the entity, in child order.
    static std::vector<VxPAnimationObject*> shownOn(const engine::Node* entity)
    {
        std::vector<VxPAnimationObject*> found;
        for (engine::Node* child : entity->getChildren()) {
            // Two levels are searched: billboards directly on the entity, then their direct
            // children. A node hung anywhere else is passed over, so a wrong parent shows up as a
            // missing entry.
            if (dynamic_cast<engine::BillBoard*>(child) != nullptr) {
                for (engine::Node* inner : child->getChildren()) {
                    if (auto* node = dynamic_cast<VxPAnimationObject*>(inner)) {
                        found.push_back(node);
                    }
                }
            }
        }
        return found;
    }

    // The width of the frame the animation's image shows.
    static float frameWidth(const VxPAnimationObject* node)
    {
        // The path goes from the animation's node 0, its one image, to that image's first child,
        // the sprite. Where a link is missing the result is -1, a width no frame has, so the
        // comparison fails instead of the test crashing.
        auto* image = dynamic_cast<VxPObjectImage*>(node->nodeAt(0));
        if (image == nullptr || image->getChildren().empty()) {
            return -1.0f;
        }
        auto* sprite = dynamic_cast<engine::Sprite*>(image->getChildren().front());
        return sprite != nullptr ? sprite->getTextureRect().size.width : -1.0f;
    }

    VxEntityAssetCc* crate_ = nullptr;
    VxEntityAssetCc* other_ = nullptr;
    std::shared_ptr<VxModelSpriteContainer> pictures_;
    std::shared_ptr<VxModelAnimation> animation_;
};

namespace {

// The animation `a` on the crate, made by the first row that needs it.
const std::string kOnCrate =
    "var a = globalThis.a || (globalThis.a = new Animation(am, crate.createComponent('3D Model', 'M')));";

// Each step hands 0.1 s to the scheduler, so nextFrames(10) plays about 1 s. The steps add up as
// floats, which is why the caller compares with a tolerance.
void nextFrames(int count)
{
    for (int i = 0; i < count; ++i) {
        engine::Director::getInstance()->getScheduler()->update(0.1f);
    }
}

} // namespace

TEST_F(AnimationFunctions, OnlyAModelAndAComponentOfAnEntityMakeANode)
{
    constexpr ScriptOutcome kResult = ScriptOutcome::kResult;
    // Evaluates to one array: the instanceof result, then the results of eight calls. An object
    // without a node behind it gives true followed by eight times undefined.
    const std::string inert = "[x instanceof Animation, x.setPosition(1, 2), x.position(), x.rotation(), "
                              "x.scale(), x.setOpacity(1), x.setVisible(true), x.play(), x.setFrame(1)]";
    const std::string allUndefined =
        "[true, undefined, undefined, undefined, undefined, undefined, undefined, undefined, undefined]";
    // Wrong arguments do not make the constructor fail: too few, too many, a wrong first or a
    // wrong second argument still give an Animation, but one whose methods do nothing. A null
    // model is different and ends the script without a message. The last row borrows a method for
    // an entity, which is a TypeError.
    check({
        {inert, allUndefined, kResult, "var x = new Animation(am);"},
        {inert, allUndefined, kResult, "var x = new Animation(am, crate.createComponent('3D Model', 'N'), 3);"},
        {inert, allUndefined, kResult, "var x = new Animation({}, crate.createComponent('3D Model', 'N'));"},
        {inert, allUndefined, kResult, "var x = new Animation(crate, crate.createComponent('3D Model', 'N'));"},
        {inert, allUndefined, kResult, "var x = new Animation(am, crate);"},
        {inert, allUndefined, kResult, "var x = new Animation(am, component);"},
        {"new Animation(null, crate.createComponent('3D Model', 'N'))", "", kEndedSilent},
        {"Animation.prototype.position.call(crate)",
         "TypeError: Animation.prototype.position called on incompatible Entity", kEnded},
    });
    // None of the constructions above may leave a node behind on the crate.
    EXPECT_TRUE(shownOn(crate_).empty());
}

TEST_F(AnimationFunctions, AScriptMadeAnimationIsPlacedShownAndPlays)
{
    constexpr ScriptOutcome kResult = ScriptOutcome::kResult;
    // kOnCrate stores the object in globalThis.a and reuses it, so this row makes the animation
    // and the later rows address the same one. That is why `node` below can be kept across the
    // tables.
    check({{"a instanceof Animation", "true", kResult, kOnCrate}});
    std::vector<VxPAnimationObject*> shown = shownOn(crate_);
    // Fatal, because shown[0] is read next.
    ASSERT_EQ(shown.size(), 1u);
    VxPAnimationObject* node = shown[0];
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(crate_->getCameraMask(), 2);
    // The new node carries the same camera mask as its entity.
    EXPECT_EQ(node->getCameraMask(), 2);
    EXPECT_EQ(node->time(), 0.0f);
    // Nothing has called play() yet: an animation runs from its creation, and ten steps of 0.1 s
    // bring it to 1 s.
    nextFrames(10);
    EXPECT_NEAR(node->time(), 1.0f, 1e-3f);

    // Wrong argument counts end the script silently and leave the node as it was, so the checks
    // after the table see the values of the last valid calls. The getter rotation(7) ignores its
    // extra argument.
    check({
        {"a.position()", "JSVec2{x: 1, y: 2}", kResult, kOnCrate + " a.setPosition(1, 2);"},
        {"a.setPosition(1, 2, 3, 4)", "", kEndedSilent, kOnCrate},
        {"a.setPosition(1)", "", kEndedSilent, kOnCrate},
        {"a.setRotation(1, 2)", "", kEndedSilent, kOnCrate},
        {"a.rotation(7)", "30", kResult, kOnCrate + " a.setRotation(30);"},
        {"a.scale()", "JSVec2{x: 2, y: 3}", kResult, kOnCrate + " a.setScale(2, 3);"},
        {"a.setScale(2)", "", kEndedSilent, kOnCrate},
        {"a.setOpacity(0.25)", "undefined", kResult, kOnCrate},
        {"a.setOpacity()", "", kEndedSilent, kOnCrate},
        {"a.setFrame(2.9)", "undefined", kResult, kOnCrate},
        {"a.setFrame()", "", kEndedSilent, kOnCrate},
        {"a.play(1)", "", kEndedSilent, kOnCrate},
    });
    // A script unit is 50 node units: (1, 2) becomes (50, 100), while position() gives (1, 2)
    // back. Scale and opacity pass through unchanged.
    EXPECT_EQ(node->getPosition(), engine::Vec2(50, 100));
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 3.0f);
    EXPECT_EQ(node->opacity(), 0.25f);
    // setFrame cuts 2.9 to 2, the third frame counted from 0, which is 30 wide.
    EXPECT_EQ(frameWidth(node), 30.0f);

    check({{"a.position()", "JSVec2{x: 1, y: 2}", kResult, kOnCrate + " a.setPosition(1, 2, 3);"}});
    // The optional third number is scaled as well, 3 * 50 = 150, though position() still answers
    // with two coordinates.
    EXPECT_EQ(node->getPositionZ(), 150.0f);
    check({{"a.setRotation(10, 20, 30)", "undefined", kResult, kOnCrate}});
    // Three numbers turn the node about all three axes, in the same units on both sides.
    EXPECT_EQ(node->getRotation3D(), engine::Vec3(10, 20, 30));
    check({{"a.setScale(1, 1, 4)", "undefined", kResult, kOnCrate}});
    EXPECT_EQ(node->getScaleZ(), 4.0f);

    // The time has to be well past 0 before play(), or the 0 read afterwards would not prove a
    // restart.
    nextFrames(3);
    ASSERT_GT(node->time(), 1.0f);
    check({{"a.play()", "undefined", kResult, kOnCrate}});
    EXPECT_EQ(node->time(), 0.0f);
    check({{"a.setVisible(false)", "undefined", kResult, kOnCrate}});
    EXPECT_FALSE(node->isVisible());
    // A hidden animation stands still: three more steps leave the time at 0.
    nextFrames(3);
    EXPECT_EQ(node->time(), 0.0f);
}

TEST_F(AnimationFunctions, TheAnimationOfARemovedEntityDoesNothing)
{
    // Made on `other` because the test removes the whole entity; the component is of another kind
    // than before, and the animation is hung all the same.
    check({{"b instanceof Animation", "true", ScriptOutcome::kResult,
            "globalThis.b = new Animation(am, other.createComponent('If Collide', 'S'));"}});
    ASSERT_EQ(shownOn(other_).size(), 1u);
    check({{"other.remove()", "undefined"}});
    // remove() takes effect with the scene's next update and the clearing of the pool, after which
    // the script object has no node left.
    captureLog([this] {
        scene_->update(0.0f);
        pool_.clear();
    });
    // The argument count is checked before the missing node is noticed: valid calls give
    // undefined, but setPosition(1) still ends the script.
    check({
        {"other.isRemoved()", "true"},
        {"[b.setPosition(1, 2), b.position(), b.rotation(), b.scale(), b.setRotation(3), b.setScale(1, 2), "
         "b.setOpacity(1), b.setVisible(false), b.play(), b.setFrame(1)].every(v => v === undefined)",
         "true"},
        {"b.setPosition(1)", "", kEndedSilent},
    });
    // No check follows. The steps show that the scheduler can go on running after the animation's
    // entity is gone.
    nextFrames(2);
}
