/*
 * Builds VxPAnimationObject from models made in code and checks its timeline, the nodes it creates
 * for the model's children and what it passes down to them. The constructor gives a child model a
 * node, found under the child's index with nodeAt, or leaves that place null. update moves the
 * time by speed times the step and advances the children. Image widgets keep a time of their own,
 * while frame animations are actions of the Director's shared ActionManager, so tests step the two
 * clocks separately. An animation made with new belongs to the test until it calls release.
 */
#include "player/world2d/VxPAnimationObject.h"
#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/action/ActionManager.h"
#include "engine/action/FadeTo.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/objects/VxModelObjectAssetUnit.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/objects/VxModelObjectGroup.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/objects/VxModelObjectLabel.h"
#include "models/resources/VxBaseModelSpriteContainer.h"
#include "models/resources/VxModelAnimation.h"
#include "player/interface/VxPObjectImage.h"
#include "player/interface/VxPObjectText.h"
#include "player/world2d/VxPGameFieldCamera.h"
#include "player/world2d/VxPObject.h"
#include "player/world2d/VxPObjectAsset.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using engine::Director;
using engine::Node;

namespace {

std::shared_ptr<VxModelAnimation> animationModel(float duration, float speed, bool loop = true)
{
    auto model = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
    model->setDuration(duration);
    dynamic_cast<VxAttributeFloat*>(model->attribute("Speed"))->setValue(speed, true);
    model->setLoop(loop);
    return model;
}

std::shared_ptr<VxModelObjectImage> imageModel(engine::Vec2 position, int zDepth = 0)
{
    auto model = std::static_pointer_cast<VxModelObjectImage>(createVxModelObjectImage());
    model->setPosition(position);
    model->setZDepth(zDepth);
    return model;
}

std::shared_ptr<VxModelObjectLabel> labelModel(engine::Vec2 position)
{
    auto model = std::static_pointer_cast<VxModelObjectLabel>(createVxModelObjectLabel());
    model->setPosition(position);
    return model;
}

// The animation object, retained by the caller.
VxPAnimationObject* animationOf(const std::shared_ptr<VxModelAnimation>& model)
{
    // The third argument decides whether a unit model that spawns yields a spawner object; the
    // world object test below builds one animation with false to show the difference.
    return new VxPAnimationObject(model, nullptr, true);
}

// A sprite put into an image widget (which has no picture of its own) with
// a long action that stands in for its frame animation; the action is
// retained for the caller.
engine::ActionInterval* frameAnimationIn(Node* image)
{
    engine::Sprite* sprite = engine::Sprite::create();
    image->addChild(sprite);
    engine::ActionInterval* animation = engine::FadeTo::create(100.0f, 0);
    // The tag marks the action as a frame animation, the kind that the animation pauses, resumes
    // and stops through its images.
    animation->setTag(VxBaseModelSpriteContainer::kFrameAnimationTag);
    // The manager drops its reference when stop ends the action; this extra one keeps the pointer
    // valid until the test's own release.
    animation->retain();
    Director::getInstance()->getActionManager()->addAction(animation, sprite, false);
    return animation;
}

// Advances the actions of the shared manager but no animation time; that moves through the
// animation's own update.
void stepActions(float dt)
{
    Director::getInstance()->getActionManager()->update(dt);
}

} // namespace

TEST(VxPAnimationObjectTest, TheTimeWrapsOnlyPastTheDurationAndRunsTheLoopCallback)
{
    VxPAnimationObject* animation = animationOf(animationModel(1.0f, 2.0f));
    int loops = 0;
    animation->setLoopCallback([&loops] { ++loops; });
    // Each update adds 0.3 * 2 = 0.6. The second would reach 1.2, which is past the duration of 1,
    // so the time goes back to 0 and the excess of 0.2 is dropped; the third starts again from
    // there.
    const float expected[] = {0.6f, 0.0f, 0.6f};
    for (float time : expected) {
        animation->update(0.3f);
        EXPECT_FLOAT_EQ(animation->time(), time);
    }
    EXPECT_EQ(loops, 1);
    animation->release();

    VxPAnimationObject* exact = animationOf(animationModel(1.0f, 1.0f));
    // 0.5 + 0.5 is exact in binary, so the time lands precisely on the duration and tests the
    // boundary itself.
    exact->update(0.5f);
    exact->update(0.5f);
    EXPECT_EQ(exact->time(), 1.0f) << "a time equal to the duration stays";
    exact->restart();
    EXPECT_EQ(exact->time(), 0.0f);
    exact->update(0.25f);
    // stop puts the time back to 0 just as restart does.
    exact->stop();
    EXPECT_EQ(exact->time(), 0.0f);
    exact->release();
}

TEST(VxPAnimationObjectTest, ChildrenAdvanceBySpeedTimesTheStepOnlyWhileTheAnimationIsVisible)
{
    // A duration of 10 keeps the wrap out of this test, so the image's time can be compared with
    // the plain sum of the steps.
    auto model = animationModel(10.0f, 2.0f);
    model->addChild(imageModel(engine::Vec2()), true);
    VxPAnimationObject* animation = animationOf(model);
    auto* image = dynamic_cast<VxPObjectImage*>(animation->nodeAt(0));
    ASSERT_NE(image, nullptr);
    animation->update(0.25f);
    EXPECT_FLOAT_EQ(image->time(), 0.5f);
    animation->setVisible(false);
    EXPECT_FALSE(image->isVisible()) << "the children follow the animation's visibility";
    animation->update(0.25f);
    // While hidden, neither clock moves: both stay at the 0.25 * 2 = 0.5 reached before.
    EXPECT_FLOAT_EQ(animation->time(), 0.5f);
    EXPECT_FLOAT_EQ(image->time(), 0.5f);
    animation->setVisible(true);
    animation->restart();
    EXPECT_FLOAT_EQ(image->time(), 0.0f) << "restart restarts the images";
    animation->release();
}

TEST(VxPAnimationObjectTest, ANonLoopingAnimationPausesItsImagesAtTheWrapAndKeepsUpdating)
{
    auto model = animationModel(1.0f, 1.0f, false);
    model->addChild(imageModel(engine::Vec2()), true);
    VxPAnimationObject* animation = animationOf(model);
    auto* image = dynamic_cast<VxPObjectImage*>(animation->nodeAt(0));
    ASSERT_NE(image, nullptr);
    engine::ActionInterval* frames = frameAnimationIn(image);
    // Kept because the action loses its target when it is stopped, and the sprite is asked for its
    // running actions after that.
    Node* sprite = frames->getTarget();
    stepActions(0.0f); // the first step starts the action's clock
    stepActions(0.1f);
    EXPECT_FLOAT_EQ(frames->getElapsed(), 0.1f);

    animation->update(0.75f);
    // 0.75 + 0.5 = 1.25 is past the duration of 1: the time returns to 0 and, as the model does
    // not loop, the frame animations are paused.
    animation->update(0.5f);
    EXPECT_EQ(animation->time(), 0.0f);
    stepActions(0.1f);
    EXPECT_FLOAT_EQ(frames->getElapsed(), 0.1f) << "paused at the wrap";
    animation->update(0.25f);
    // The animation's own time runs on after the wrap even though the frame animations stand
    // still.
    EXPECT_FLOAT_EQ(animation->time(), 0.25f);
    // The image's clock is neither reset by the wrap nor halted by the pause: 0.75 + 0.5 + 0.25 =
    // 1.5.
    EXPECT_FLOAT_EQ(image->time(), 1.5f);

    // resume and pause act on the frame animation: one step of 0.1 counts after resume, giving
    // 0.2, and the next is ignored after pause.
    animation->resume();
    stepActions(0.1f);
    EXPECT_FLOAT_EQ(frames->getElapsed(), 0.2f);
    animation->pause();
    stepActions(0.1f);
    EXPECT_FLOAT_EQ(frames->getElapsed(), 0.2f);
    animation->stop();
    // The sprite is still a child of the image; just its action has been removed.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u) << "stop ends the frame animation";
    frames->release();
    animation->release();
}

TEST(VxPAnimationObjectTest, FrameCountIsTheDurationInThirtiethsOfASecondTruncated)
{
    const struct {
        float duration;
        int frames;
    } cases[] = {{2.5f, 75}, {0.05f, 1}, {0.0f, 0}};
    // 2.5 * 30 gives 75 frames, and 0.05 * 30 = 1.5 is cut to 1.
    for (const auto& c : cases) {
        VxPAnimationObject* animation = animationOf(animationModel(c.duration, 1.0f));
        EXPECT_EQ(animation->frameCount(), c.frames) << c.duration;
        animation->release();
    }
    // An animation without a model answers with zero or null and accepts an update. It lives on
    // the stack, so it ends with the scope and must not be released.
    VxPAnimationObject empty(nullptr, nullptr, true);
    EXPECT_EQ(empty.frameCount(), 0);
    EXPECT_EQ(empty.childCount(), 0u);
    EXPECT_EQ(empty.nodeAt(0), nullptr);
    empty.update(1.0f);
}

TEST(VxPAnimationObjectTest, ASpeedThatIsNoFiniteNumberTakesItsDefaultADurationIsKeptEachWithOneLine)
{
    constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Each expected line starts with the quote that closes the animation's name, because the loop
    // below puts it directly after the opening quote and "Walk".
    const std::string speedLine = "\": \"Speed\" is not a usable number; its default is used instead\n";
    // Used for not-a-number and for positive infinity: no time compares greater than either, so
    // the test for the wrap stays false.
    const std::string durationLine =
        "\": \"Duration\" is not a finite number; the animation never wraps; its frame count is 0\n";
    // Any finite time is greater than negative infinity, so the test for the wrap holds on each
    // update.
    const std::string belowLine =
        "\": \"Duration\" is not a finite number; the animation wraps on every update; its frame count is 0\n";
    // playedSpeed and frames are the values expected after construction. A finite duration gives
    // its thirtieths, such as 2 * 30 = 60, held within the range of int for 1e30 and -1e30; a
    // duration that is not finite gives 0.
    const struct {
        float speed;
        float duration;
        float playedSpeed;
        int frames;
        // The lines after "[VxPAnimationObject] VxModelAnimation <id> \"Walk".
        std::vector<std::string> lines;
    } cases[] = {
        {kInfinity, kNotANumber, 1.0f, 0, {speedLine, durationLine}},
        {-kInfinity, 2.0f, 1.0f, 60, {speedLine}},
        {2.0f, kInfinity, 2.0f, 0, {durationLine}},
        {1.0f, -kInfinity, 1.0f, 0, {belowLine}},
        // Played as given: the time stands still at 0 and never wraps.
        {0.0f, 0.0f, 0.0f, 0, {}},
        {-1.0f, 0.5f, -1.0f, 15, {}},
        // Longer than an int counts.
        {1.0f, 1e30f, 1.0f, std::numeric_limits<int>::max(), {}},
        {1.0f, -1e30f, 1.0f, std::numeric_limits<int>::min(), {}},
    };
    std::uint32_t id = 9100;
    for (const auto& c : cases) {
        auto model = animationModel(2.0f, 1.0f);
        model->setName("Walk");
        loadFloat(*model, "Speed", c.speed);
        loadFloat(*model, "Duration", c.duration);
        // The id is part of the logged line, so it is set before the animation is built and
        // differs from case to case.
        model->setId(++id);
        std::string expected;
        for (const std::string& line : c.lines)
            expected += "[VxPAnimationObject] VxModelAnimation " + std::to_string(id) + " \"Walk" + line;
        testing::internal::CaptureStderr();
        VxPAnimationObject* animation = animationOf(model);
        // A second animation of the same model must add no output: expected holds each line once,
        // though two objects are built while stderr is captured.
        VxPAnimationObject* again = animationOf(model);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << c.speed << " " << c.duration;
        // An unusable speed is replaced in the model itself, so later readers of the model see the
        // default of 1, while the duration below stays as loaded.
        EXPECT_EQ(model->speed(), c.playedSpeed);
        const float duration = model->duration();
        // Not-a-number is unequal even to itself, so that case needs its own comparison.
        EXPECT_TRUE(duration == c.duration || (std::isnan(duration) && std::isnan(c.duration))) << duration;
        animation->update(0.25f);
        // An infinite speed taken as it is would make the time infinite at this first update.
        EXPECT_TRUE(std::isfinite(animation->time()));
        EXPECT_EQ(animation->frameCount(), c.frames);
        again->release();
        animation->release();
    }
}

// A duration that the time never passes keeps a non-looping animation
// playing: its images are never paused and the loop callback never runs.
TEST(VxPAnimationObjectTest, ADurationThatIsNoNumberOrEndlessNeverWraps)
{
    std::uint32_t id = 9200;
    for (const float duration : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(duration);
        auto model = animationModel(1.0f, 1.0f, false);
        // Replaces the duration of 1, with which this non-looping model would pause its images at
        // the first wrap.
        loadFloat(*model, "Duration", duration);
        model->setId(++id);
        model->addChild(imageModel(engine::Vec2()), true);
        testing::internal::CaptureStderr();
        VxPAnimationObject* animation = animationOf(model);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("\"Duration\" is not a finite number; the animation never wraps"), std::string::npos);
        // Counting the line ends shows that the message is the whole output and appears once.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        auto* image = dynamic_cast<VxPObjectImage*>(animation->nodeAt(0));
        ASSERT_NE(image, nullptr);
        engine::ActionInterval* frames = frameAnimationIn(image);
        stepActions(0.0f);
        int loops = 0;
        animation->setLoopCallback([&loops] { ++loops; });
        // 600 steps of 0.25 make exactly 150 without rounding, so the time can be compared for
        // equality.
        for (int update = 0; update < 600; ++update)
            animation->update(0.25f);
        EXPECT_EQ(animation->time(), 150.0f);
        EXPECT_EQ(loops, 0);
        stepActions(0.1f);
        EXPECT_FLOAT_EQ(frames->getElapsed(), 0.1f) << "the images play on";
        EXPECT_EQ(animation->frameCount(), 0);
        frames->release();
        animation->release();
    }
}

// Covers the node tree, the depth order and the placement in one model: an image inside another
// image, and a label directly under the animation.
TEST(VxPAnimationObjectTest, ChildrenArePlacedUnderTheirParentObjectAtModelPositionPlusHalfItsSize)
{
    auto model = animationModel(1.0f, 1.0f);
    auto outer = imageModel(engine::Vec2(10.0f, 20.0f), 3);
    dynamic_cast<VxAttributeFloat*>(outer->attribute("Rotation"))->setValue(30.0f, true);
    outer->setScale(engine::Vec2(2.0f, 0.5f));
    auto inner = imageModel(engine::Vec2(1.0f, 2.0f), -2);
    outer->addChild(inner, true);
    auto label = labelModel(engine::Vec2(30.0f, 40.0f));
    label->setId(4711);
    // inner hangs on outer and is also listed in the animation's model. The link to outer decides
    // which node it is placed under; the list decides its index, here 0.
    model->addChild(inner, true); // before its parent: the placement does not depend on the order
    model->addChild(outer, true);
    model->addChild(label, true);
    VxPAnimationObject* animation = animationOf(model);

    Node* innerNode = animation->nodeAt(0);
    Node* outerNode = animation->nodeAt(1);
    Node* labelNode = animation->nodeAt(2);
    ASSERT_NE(innerNode, nullptr);
    ASSERT_NE(outerNode, nullptr);
    ASSERT_NE(labelNode, nullptr);
    // Both images are in the animation's own list, but only outer becomes its direct child node;
    // inner moves, turns and scales with outer.
    EXPECT_EQ(outerNode->getParent(), animation);
    EXPECT_EQ(innerNode->getParent(), outerNode);
    EXPECT_EQ(labelNode->getParent(), animation);
    EXPECT_EQ(outerNode->getLocalZOrder(), 3);
    EXPECT_EQ(innerNode->getLocalZOrder(), -2);

    // The animation itself has no size; an image is 100 by 100 without a picture.
    EXPECT_EQ(outerNode->getPosition(), engine::Vec2(10.0f, 20.0f));
    EXPECT_FLOAT_EQ(outerNode->getRotation(), 30.0f);
    EXPECT_FLOAT_EQ(outerNode->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(outerNode->getScaleY(), 0.5f);
    // Half of outer's size of 100 is added to the model position: 50 + 1 and 50 + 2. The unscaled
    // size counts, although outer is scaled to 2 by 0.5; the scale applies through the node tree.
    EXPECT_EQ(innerNode->getPosition(), engine::Vec2(51.0f, 52.0f));
    EXPECT_EQ(labelNode->getPosition(), engine::Vec2()) << "a label keeps its widget's position";
    // The label's node carries its model's id as its tag.
    EXPECT_EQ(labelNode->getTag(), 4711);
    EXPECT_EQ(dynamic_cast<VxPObjectText*>(labelNode)->gameField(), nullptr);
    animation->release();
}

TEST(VxPAnimationObjectTest, UnknownChildrenAreSkippedWithAWarningAndProxiesWaitForTheWorld)
{
    auto model = animationModel(1.0f, 1.0f);
    model->addChild(createVxModelObjectGroup(), true);
    model->addChild(createVxModelObjectEntityProxy(), true);
    model->addChild(imageModel(engine::Vec2()), true);
    // A child that is no object model at all is named too.
    model->addChild(animationModel(1.0f, 1.0f), true);
    testing::internal::CaptureStderr();
    VxPAnimationObject* animation = animationOf(model);
    const std::string log = testing::internal::GetCapturedStderr();
    // The two warnings belong to the group and to the animation added as a child; the proxy yields
    // no node either, but without a warning.
    EXPECT_EQ(log, "Warning uknown object type\nWarning uknown object type\n");
    // The group, the proxy and the image each take an index, so the image is found at 2. The
    // animation added last is not counted, and asking for index 3 gives null.
    EXPECT_EQ(animation->childCount(), 3u);
    EXPECT_EQ(animation->nodeAt(0), nullptr);
    EXPECT_EQ(animation->nodeAt(1), nullptr);
    EXPECT_NE(animation->nodeAt(2), nullptr);
    EXPECT_EQ(animation->nodeAt(3), nullptr);
    // The engine's own child count covers attached nodes, here the image alone, and therefore
    // differs from childCount.
    EXPECT_EQ(animation->getChildrenCount(), 1u);
    animation->spawnAssetInWorld(); // no running world: nothing happens
    animation->release();
}

TEST(VxPAnimationObjectTest, ImagesAreNotPinnedToTheScreenEdgesAndFollowTheAdditiveFlag)
{
    auto model = animationModel(1.0f, 1.0f);
    dynamic_cast<VxAttributeBool*>(model->attribute("Additive Blending"))->setValue(true, true);
    auto image = imageModel(engine::Vec2(900.0f, 10.0f));
    // Guards the check below: image models start with the flag set, so a false value after
    // construction shows that the animation cleared it.
    ASSERT_TRUE(image->stickToEdge());
    model->addChild(image, true);
    VxPAnimationObject* animation = animationOf(model);
    // The flag is cleared in the image's model and not in the widget alone, so whoever shares the
    // model sees the change.
    EXPECT_FALSE(image->stickToEdge());
    auto* widget = dynamic_cast<VxPObjectImage*>(animation->nodeAt(0));
    ASSERT_NE(widget, nullptr);
    engine::Sprite* sprite = engine::Sprite::create();
    // The sprite joins after construction, so its blend function comes from the setAdditive calls
    // that follow.
    widget->addChild(sprite);
    animation->setAdditive(true);
    EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    animation->setAdditive(false);
    // Turning the flag off sets premultiplied alpha blending, whatever the sprite had before it
    // became additive.
    EXPECT_EQ(sprite->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
    animation->release();
}

TEST(VxPAnimationObjectTest, OpacityAndColourReachImagesAndTheOpacityReachesWorldObjects)
{
    auto model = animationModel(1.0f, 1.0f);
    model->addChild(imageModel(engine::Vec2()), true);
    model->addChild(labelModel(engine::Vec2()), true);
    VxPAnimationObject* animation = animationOf(model);
    Node* image = animation->nodeAt(0);
    auto* text = dynamic_cast<VxPObjectText*>(animation->nodeAt(1));
    ASSERT_NE(text, nullptr);
    Node* picture = Node::create();
    // Stands in for the image's picture: opacity and colour are set on the nodes below the widget,
    // so that is where they are read.
    image->addChild(picture);

    animation->setColor(1.0f, 0.5f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(animation->opacity(), 0.5f);
    // 0.5 * 255 = 127.5 is cut to 127, and the green channel below is converted the same way.
    EXPECT_EQ(picture->getOpacity(), 127);
    EXPECT_EQ(picture->getColor(), engine::Color3B(255, 127, 0));
    // World objects keep the opacity as a fraction, so no rounding to 255 steps shows here.
    EXPECT_FLOAT_EQ(text->opacity(), 0.5f);
    EXPECT_EQ(text->getColor(), engine::Color3B(255, 255, 255)) << "only images take the colour";
    animation->release();
}

TEST(VxPAnimationObjectTest, TheParentsTagReachesTheAnimationAndEveryChildNode)
{
    auto model = animationModel(1.0f, 1.0f);
    auto outer = imageModel(engine::Vec2());
    auto inner = imageModel(engine::Vec2());
    outer->addChild(inner, true);
    model->addChild(outer, true);
    model->addChild(inner, true);
    VxPAnimationObject* animation = animationOf(model);
    Node* parent = Node::create();
    parent->setTag(42);
    // The tag of 7 passed here has no effect: the animation takes its parent's 42 and hands it on,
    // also to the image nested inside another image.
    parent->addChild(animation, 0, 7);
    EXPECT_EQ(animation->getTag(), 42);
    EXPECT_EQ(animation->nodeAt(0)->getTag(), 42);
    EXPECT_EQ(animation->nodeAt(1)->getTag(), 42);
    // The test's own reference keeps the animation alive after the removal, and the tag it took
    // from the parent stays.
    parent->removeChild(animation);
    EXPECT_EQ(animation->getParent(), nullptr);
    EXPECT_EQ(animation->getTag(), 42);

    animation->setGlobalZOrder(5.0f);
    // Index 1 is the nested image, so the global order also passes through a child into the nodes
    // below it.
    EXPECT_FLOAT_EQ(animation->nodeAt(1)->getGlobalZOrder(), 5.0f);
    animation->release();
}

TEST(VxPAnimationObjectTest, TheBoundingRectCentresEachChildsScaledSizeOnTheAnimationsPosition)
{
    auto model = animationModel(1.0f, 1.0f);
    auto big = imageModel(engine::Vec2(500.0f, 500.0f));
    big->setScale(engine::Vec2(2.0f, 1.0f));
    model->addChild(big, true);
    model->addChild(imageModel(engine::Vec2(-500.0f, 0.0f)), true);
    VxPAnimationObject* animation = animationOf(model);
    // The first image measures 200 by 100 after scaling and is centred on the animation at 0, 0,
    // giving -100 to 100 and -50 to 50. The second, 100 by 100, lies within that. Their model
    // positions of 500 and -500 play no part.
    EXPECT_EQ(animation->boundingRect(), engine::Rect(-100.0f, -50.0f, 200.0f, 100.0f));
    animation->setPosition(300.0f, 400.0f);
    EXPECT_EQ(animation->boundingRect(), engine::Rect(-100.0f, -50.0f, 200.0f, 100.0f)) << "kept until updated";
    // The rectangle is stored and not derived at each call, so a move needs this call before the
    // new place shows.
    animation->updateBoundingRect();
    // Centred on 300, 400, the larger child covers 200 to 400 and 350 to 450. Uniting that with
    // the rectangle at 0, 0 stretches it back to the origin.
    EXPECT_EQ(animation->boundingRect(), engine::Rect(0.0f, 0.0f, 400.0f, 450.0f)) << "united with the zero rectangle";
    animation->release();
}

TEST(VxPAnimationObjectTest, TheGameFieldDepthIsTheDepthOfTheWorldObjectThatHoldsTheAnimation)
{
    Node* field = Node::create();
    auto* holder = new VxPObject(nullptr);
    holder->setGameField(field);
    field->addChild(holder, 7);
    // The field now holds the object, so the test gives up its own reference and holder lives as
    // long as field does.
    holder->release();

    auto outerModel = animationModel(1.0f, 1.0f);
    outerModel->addChild(labelModel(engine::Vec2()), true);
    VxPAnimationObject* outer = animationOf(outerModel);
    VxPAnimationObject* inner = animationOf(animationModel(1.0f, 1.0f));
    EXPECT_EQ(outer->gameFieldDepth(), 0) << "no parent";
    outer->addChild(inner, 2);
    holder->addChild(outer, 5);
    // 7 is the holder's order on the field; the 5 that outer has inside the holder does not count.
    // inner finds the same depth by going up through outer.
    EXPECT_EQ(outer->gameFieldDepth(), 7);
    EXPECT_EQ(inner->gameFieldDepth(), 7);
    // inner was added to outer at 2, but the placed order is that of the outermost animation,
    // which sits in the holder at 5.
    EXPECT_EQ(inner->placedZOrder(), 5);
    auto* text = dynamic_cast<VxPObjectText*>(outer->nodeAt(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameFieldDepth(), 7) << "a world object inside an animation asks the animation";

    Node* plain = Node::create();
    // The reference from animationOf keeps inner alive between its parents.
    inner->removeFromParent();
    plain->addChild(inner, 4);
    EXPECT_EQ(inner->gameFieldDepth(), 0) << "any other parent";
    // The 4 given to this plain node is not taken over: under such a parent both the depth and the
    // placed order fall back to 0.
    EXPECT_EQ(inner->placedZOrder(), 0);

    // Straight on the game field: the placed z-order of the outermost
    // animation, which is the game field's own.
    Node* window = Node::create();
    window->retain();
    VxPGameFieldCamera* camera = VxPGameFieldCamera::create();
    window->addChild(camera, 9);
    inner->removeFromParent();
    outer->removeFromParent();
    camera->addChild(outer, 6);
    outer->addChild(inner, 2);
    // The camera acts as the game field here. The result is its order in the window, 9, and not
    // the 6 that outer was given inside the camera.
    EXPECT_EQ(outer->gameFieldDepth(), 9);
    EXPECT_EQ(inner->gameFieldDepth(), 9);
    window->release();
    inner->release();
    outer->release();
}

namespace {

// Units and power-ups come from stand-in rows of the asset object factory.
class VxPAnimationObjectWorldChildTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The creator table is shared by the process and the call returns the row it replaces.
        // Both old rows are kept, so that TearDown can put them back before other tests build
        // units or power-ups.
        m_unitRow = setAssetObjectCreator(VxModelObjectAssetUnit::staticTypeHash(), &plainObject);
        m_powerupRow = setAssetObjectCreator(VxModelObjectAssetPowerup::staticTypeHash(), &powerupObject);
    }
    void TearDown() override
    {
        setAssetObjectCreator(VxModelObjectAssetUnit::staticTypeHash(), m_unitRow);
        setAssetObjectCreator(VxModelObjectAssetPowerup::staticTypeHash(), m_powerupRow);
    }

    static VxPObjectAsset* plainObject(const std::shared_ptr<VxModelObject>& model)
    {
        return new VxPObjectAsset(model);
    }
    static VxPObjectAsset* powerupObject(const std::shared_ptr<VxModelObject>& model)
    {
        auto* object = new VxPObjectAsset(model);
        object->setObjectType(VxPObject::kTypePowerup);
        return object;
    }

    // The rows that were in the table before SetUp; they are put back and not deleted here.
    VxAssetObjectCreator m_unitRow = nullptr;
    VxAssetObjectCreator m_powerupRow = nullptr;
};

std::shared_ptr<VxModelObjectAssetUnit> unitModel(bool spawner, int zDepth)
{
    auto model = std::static_pointer_cast<VxModelObjectAssetUnit>(createVxModelObjectAssetUnit());
    model->setSpawning(spawner);
    model->setZDepth(zDepth);
    return model;
}

} // namespace

// Follows four world objects through one animation: two spawners at different depths, a plain unit
// and a power-up. Their place in the model's list is their index in nodeAt.
TEST_F(VxPAnimationObjectWorldChildTest, WorldObjectsTakeTheSpawnerFlagWithoutBodyOrGameField)
{
    auto model = animationModel(1.0f, 2.0f);
    auto spawner = unitModel(true, 0);
    auto deepSpawner = unitModel(true, 3);
    auto plain = unitModel(false, 0);
    auto powerup = createVxModelObjectAssetPowerup();
    model->addChild(spawner, true);
    model->addChild(deepSpawner, true);
    model->addChild(plain, true);
    model->addChild(powerup, true);
    VxPAnimationObject* animation = animationOf(model);

    auto* spawnerObject = dynamic_cast<VxPObjectAsset*>(animation->nodeAt(0));
    auto* plainObject = dynamic_cast<VxPObjectAsset*>(animation->nodeAt(2));
    auto* powerupObject = dynamic_cast<VxPObjectAsset*>(animation->nodeAt(3));
    ASSERT_NE(spawnerObject, nullptr);
    ASSERT_NE(plainObject, nullptr);
    ASSERT_NE(powerupObject, nullptr);
    EXPECT_TRUE(spawnerObject->isSpawner());
    EXPECT_FALSE(plainObject->isSpawner());
    // The shift from 0 to -1 is written into the model as well as the node's order. It needs both
    // conditions: the spawner at 3 and the plain unit at 0 keep their depths.
    EXPECT_EQ(valueOf(spawner->zDepthAttribute()), -1) << "a spawner at depth 0 goes behind";
    EXPECT_EQ(spawnerObject->getLocalZOrder(), -1);
    EXPECT_EQ(valueOf(deepSpawner->zDepthAttribute()), 3);
    EXPECT_EQ(valueOf(plain->zDepthAttribute()), 0);
    // A power-up inside an animation counts as carried; the plain unit next to it does not.
    EXPECT_TRUE(powerupObject->isCarried());
    EXPECT_FALSE(plainObject->isCarried());
    for (VxPObjectAsset* object : {spawnerObject, plainObject, powerupObject}) {
        // Right after construction the objects are for display: they have no physics body and
        // belong to no field.
        EXPECT_EQ(object->getBody(), nullptr);
        EXPECT_EQ(object->gameField(), nullptr);
    }

    Node* field = Node::create();
    // The field is handed on to the world objects when it is set on the animation, so it may come
    // after construction.
    animation->setGameField(field);
    EXPECT_EQ(plainObject->gameField(), field);
    animation->setOpacity(0.25f);
    EXPECT_FLOAT_EQ(plainObject->opacity(), 0.25f);
    animation->release();

    // The character selector's icons keep the objects live.
    auto icons = animationModel(1.0f, 1.0f);
    icons->addChild(unitModel(true, 0), true);
    VxPAnimationObject* icon = new VxPAnimationObject(icons, nullptr, false);
    auto* iconObject = dynamic_cast<VxPObjectAsset*>(icon->nodeAt(0));
    ASSERT_NE(iconObject, nullptr);
    // The model still asks for a spawner; the false given to the constructor is what keeps the
    // flag off.
    EXPECT_FALSE(iconObject->isSpawner());
    icon->release();
}

TEST_F(VxPAnimationObjectWorldChildTest, AKindThatBuildsNothingLeavesTheModelWithoutANode)
{
    // An empty row makes the factory yield no object for units. TearDown puts back the row from
    // before SetUp, so this change ends with the test.
    setAssetObjectCreator(VxModelObjectAssetUnit::staticTypeHash(), nullptr);
    auto model = animationModel(1.0f, 1.0f);
    auto spawner = unitModel(true, 0);
    model->addChild(spawner, true);
    testing::internal::CaptureStderr();
    VxPAnimationObject* animation = animationOf(model);
    // Unlike an unknown kind of child, a known kind for which nothing is built passes without a
    // warning.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(animation->nodeAt(0), nullptr);
    EXPECT_EQ(animation->getChildrenCount(), 0u);
    // The shift to -1 is left out when no object was built, so the model keeps its depth of 0.
    EXPECT_EQ(valueOf(spawner->zDepthAttribute()), 0);
    animation->release();
}
