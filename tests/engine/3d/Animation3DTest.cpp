/*
 * Checks keyframe animation from the sampling of curves up to the poses of bones and nodes.
 * Animation3DData holds keys by bone name, Animation3D turns them into curves, and Animate3D, once
 * started on a sprite, applies the curves at its elapsed time. Bone poses are read after step()
 * and then updateBoneMatrix(), in that order, because the world matrices follow only in the
 * update. Without a skeleton the values go to child nodes named like the curves. The animation
 * cache and the transition time outlive a test, so the fixture resets them.
 */
#include "engine/3d/Animation3D.h"
#include "engine/3d/Animate3D.h"
#include "engine/3d/Animation3DCache.h"
#include "engine/3d/Bone3D.h"
#include "engine/3d/NodeData.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/action/RepeatForever.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A quaternion holds the sine and cosine of half its angle. For 90° the half is 45°, where both
// are sqrt(0.5).
const Quaternion kQuarterTurnZ(0, 0, std::sqrt(0.5f), std::sqrt(0.5f)); // 90° about z

// "bone": translation (0,0,0) at 0 s, (10,0,0) at 1 s, (10,20,0) at 2 s; rotation identity at 0 s, a quarter
// turn about z at 1 s; scale 1 at 0.5 s, 3 at 1.5 s.
Animation3DData sampleData()
{
    Animation3DData data;
    data._translationKeys["bone"] = {{0.0f, Vec3(0, 0, 0)}, {1.0f, Vec3(10, 0, 0)}, {2.0f, Vec3(10, 20, 0)}};
    data._rotationKeys["bone"] = {{0.0f, Quaternion::IDENTITY}, {1.0f, kQuarterTurnZ}};
    // The scale keys start later and end earlier than the total time, so samples before 0.5 s and
    // after 1.5 s show that the first and last keys are held.
    data._scaleKeys["bone"] = {{0.5f, Vec3(1, 1, 1)}, {1.5f, Vec3(3, 3, 3)}};
    data._totalTime = 2.0f;
    return data;
}

Quaternion turnZ(float degrees)
{
    // Dividing by 360 instead of 180 converts to radians and halves the angle in one go: 90
    // degrees give 0.785, which is 45 degrees.
    const float half = degrees * 3.14159265f / 360.0f;
    return Quaternion(0, 0, std::sin(half), std::cos(half));
}

// A two-bone chain: "root" at the origin, "tip" 10 above it.
Skeleton3D* chain()
{
    auto* root = new NodeData();
    root->id = "root";
    auto* tip = new NodeData();
    tip->id = "tip";
    tip->transform = Mat4::createTranslation(0, 10, 0);
    root->children.push_back(tip);
    Skeleton3D* skeleton = Skeleton3D::create({root});
    // The node tree is deleted right after this call while the skeleton lives on, so the skeleton
    // must not depend on the NodeData it was built from.
    delete root;
    return skeleton;
}

// A sprite carrying a skeleton of its own.
class SkinnedSprite : public Sprite3D {
public:
    static SkinnedSprite* create(Skeleton3D* skeleton)
    {
        auto* sprite = new SkinnedSprite();
        sprite->init();
        sprite->_skeleton = skeleton;
        // The pointer is stored straight into _skeleton, so the sprite's own reference has to be
        // taken by hand here.
        skeleton->retain();
        sprite->autorelease();
        return sprite;
    }
};

// Puts back what outlives a single test: the cache singleton, the static transition time, which
// the blending test raises to 1 s, and the objects waiting in the autorelease pool.
class Animation3DTest : public testing::Test {
protected:
    void TearDown() override
    {
        Animation3DCache::destroyInstance();
        Animate3D::setTransitionTime(0.1f);
        AutoreleasePool::getCurrent()->clear();
    }
};

} // namespace

TEST_F(Animation3DTest, CurvesSampleLinearlyAndSphericallyAndHoldTheirEnds)
{
    Animation3D* animation = Animation3D::create(sampleData());
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->getDuration(), 2.0f);
    const Animation3D::Curve* curve = animation->getBoneCurveByName("bone");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(animation->getBoneCurveByName("other"), nullptr);

    struct Case {
        float time;
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale;
    };
    // The expected values follow from the neighbouring keys. At 0.25 s the translation is a
    // quarter of the way to x = 10, the rotation a quarter of 90°, and the scale still at its
    // first key. At 1 s the scale is halfway from 1 to 3, so 2; at 1.5 s the translation is
    // halfway from y = 0 to y = 20. The rows at -1 s and 3 s lie outside the keys and get the end
    // values.
    const Case cases[] = {
        {-1.0f, Vec3(0, 0, 0), Quaternion::IDENTITY, Vec3(1, 1, 1)},
        {0.0f, Vec3(0, 0, 0), Quaternion::IDENTITY, Vec3(1, 1, 1)},
        {0.25f, Vec3(2.5f, 0, 0), turnZ(22.5f), Vec3(1, 1, 1)},
        {0.5f, Vec3(5, 0, 0), turnZ(45), Vec3(1, 1, 1)},
        {1.0f, Vec3(10, 0, 0), kQuarterTurnZ, Vec3(2, 2, 2)},
        {1.5f, Vec3(10, 10, 0), kQuarterTurnZ, Vec3(3, 3, 3)},
        {3.0f, Vec3(10, 20, 0), kQuarterTurnZ, Vec3(3, 3, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale;
        ASSERT_TRUE(curve->sampleTranslation(c.time, &translation));
        ASSERT_TRUE(curve->sampleRotation(c.time, &rotation));
        ASSERT_TRUE(curve->sampleScale(c.time, &scale));
        EXPECT_TRUE(nearVec3(translation, c.translation, 1e-4f));
        EXPECT_TRUE(sameRotation(rotation, c.rotation));
        EXPECT_TRUE(nearVec3(scale, c.scale, 1e-4f));
    }
}

TEST_F(Animation3DTest, AnAnimationWithoutKeysIsRefusedAndACurveLacksWhatItHasNoKeysFor)
{
    // A total time alone does not make an animation: with no key in it, create() gives null.
    Animation3DData empty;
    empty._totalTime = 1.0f;
    EXPECT_EQ(Animation3D::create(empty), nullptr);

    Animation3DData onlyTranslation;
    onlyTranslation._translationKeys["n"] = {{0.0f, Vec3(1, 2, 3)}};
    Animation3D* animation = Animation3D::create(onlyTranslation);
    ASSERT_NE(animation, nullptr);
    Quaternion rotation;
    Vec3 value;
    // A channel without keys returns false instead of a default value, so callers can tell "no
    // value" from a real one.
    EXPECT_FALSE(animation->getBoneCurveByName("n")->sampleRotation(0.0f, &rotation));
    EXPECT_FALSE(animation->getBoneCurveByName("n")->sampleScale(0.0f, &value));
    // A single key at 0 s counts for any time: the sample at 5 s still succeeds and gives that
    // key's value.
    ASSERT_TRUE(animation->getBoneCurveByName("n")->sampleTranslation(5.0f, &value));
    EXPECT_TRUE(nearVec3(value, Vec3(1, 2, 3)));
}

TEST_F(Animation3DTest, TheCacheGivesBackTheSameAnimationForTheSameKey)
{
    Animation3DCache* cache = Animation3DCache::getInstance();
    Animation3D* animation = Animation3D::create(sampleData());
    EXPECT_EQ(cache->getAnimation("walk#Hero"), nullptr);
    cache->addAnimation("walk#Hero", animation);
    AutoreleasePool::getCurrent()->clear(); // the cache keeps it alive
    EXPECT_EQ(cache->getAnimation("walk#Hero"), animation);
    EXPECT_EQ(cache->getAnimation("walk#Hero"), cache->getAnimation("walk#Hero"));
    EXPECT_EQ(cache->getAnimation("walk#Other"), nullptr);
    // With the pool cleared, the one reference left is the cache's. The pointer must not be used
    // once the cache has dropped it, which is why only the key is looked up after
    // removeAllAnimations().
    EXPECT_EQ(animation->getReferenceCount(), 1u);
    cache->removeAllAnimations();
    EXPECT_EQ(cache->getAnimation("walk#Hero"), nullptr);
}

TEST_F(Animation3DTest, AnimatePosesTheBonesOfASkeletonAtItsElapsedTime)
{
    Skeleton3D* skeleton = chain();
    Sprite3D* sprite = SkinnedSprite::create(skeleton);
    Animation3DData data;
    // The tip moves 10 along x in one second, so its x is ten times the elapsed time, which makes
    // the later checks easy to follow: 0.5 s gives 5.
    data._translationKeys["tip"] = {{0.0f, Vec3(0, 10, 0)}, {1.0f, Vec3(10, 10, 0)}};
    data._totalTime = 1.0f;

    Animate3D* animate = Animate3D::create(Animation3D::create(data));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.0f);
    animate->startWithTarget(sprite);
    animate->step(0.0f); // the starting frame does not count
    animate->step(0.5f);
    skeleton->updateBoneMatrix();
    EXPECT_FLOAT_EQ(animate->getElapsed(), 0.5f);
    EXPECT_TRUE(nearVec3(skeleton->getBoneByName("tip")->getWorldMat().getTranslation(), Vec3(5, 10, 0)));
    // The root has no curve: it keeps its rest pose.
    EXPECT_TRUE(nearMat4(skeleton->getBoneByName("root")->getWorldMat(), Mat4::IDENTITY));

    // Speed 0 freezes the animation; speed 2 runs it twice as fast.
    animate->setSpeed(0.0f);
    animate->step(0.25f);
    skeleton->updateBoneMatrix();
    EXPECT_FLOAT_EQ(animate->getElapsed(), 0.5f);
    EXPECT_TRUE(nearVec3(skeleton->getBoneByName("tip")->getWorldMat().getTranslation(), Vec3(5, 10, 0)));
    animate->setSpeed(2.0f);
    // At speed 2 the step of 0.125 s counts as 0.25 s. Added to the 0.5 s that stood still at
    // speed 0, this makes 0.75 s, so x = 7.5.
    animate->step(0.125f);
    skeleton->updateBoneMatrix();
    EXPECT_TRUE(nearVec3(skeleton->getBoneByName("tip")->getWorldMat().getTranslation(), Vec3(7.5f, 10, 0)));
    // A second update without new values keeps the pose (a second camera's pass).
    skeleton->updateBoneMatrix();
    EXPECT_TRUE(nearVec3(skeleton->getBoneByName("tip")->getWorldMat().getTranslation(), Vec3(7.5f, 10, 0)));
    animate->stop();
}

TEST_F(Animation3DTest, AnIncomingAnimationBlendsLinearlyWithTheOutgoingOneOverTheTransitionTime)
{
    Skeleton3D* skeleton = chain();
    Sprite3D* sprite = SkinnedSprite::create(skeleton);
    // Builds an animation with one key, whose value stays the same throughout its 10 s. The tip's
    // position then depends only on the weights of the two animations, not on their times.
    const auto holding = [](const Vec3& at) {
        Animation3DData data;
        data._translationKeys["tip"] = {{0.0f, at}};
        data._totalTime = 10.0f;
        return Animation3D::create(data);
    };
    // With a transition of 1 s the incoming weight equals the seconds since it started, and the
    // tip's x is 100 times that weight.
    Animate3D::setTransitionTime(1.0f);
    EXPECT_FLOAT_EQ(Animate3D::getTransitionTime(), 1.0f);
    Animate3D* outgoing = Animate3D::create(holding(Vec3(0, 0, 0)));
    Animate3D* incoming = Animate3D::create(holding(Vec3(100, 0, 0)));
    outgoing->startWithTarget(sprite);
    outgoing->step(0.0f);
    incoming->startWithTarget(sprite);
    // Both animations get the same time before the one update that mixes their values, as in a
    // frame where both are running.
    const auto tipAfter = [&](float dt) {
        outgoing->step(dt);
        incoming->step(dt);
        skeleton->updateBoneMatrix();
        return skeleton->getBoneByName("tip")->getWorldMat().getTranslation().x;
    };
    // The first step of the incoming animation only starts it, so its weight is still 0. Then 0.25
    // s gives x = 25, and 0.75 s in all gives 75 with weights 0.75 and 0.25. The next step reaches
    // 1.25 s, past the transition, and x stays at 100.
    EXPECT_NEAR(tipAfter(0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(tipAfter(0.25f), 25.0f, 1e-3f);
    EXPECT_NEAR(tipAfter(0.5f), 75.0f, 1e-3f);
    EXPECT_FLOAT_EQ(incoming->getCurrentWeight(), 0.75f);
    EXPECT_FLOAT_EQ(outgoing->getCurrentWeight(), 0.25f);
    EXPECT_NEAR(tipAfter(0.5f), 100.0f, 1e-3f); // the blend is over
    EXPECT_NEAR(tipAfter(0.5f), 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(outgoing->getCurrentWeight(), 0.0f);
    // A superseded animation that starts over (a repeating one's next loop) does not take the bone back.
    outgoing->stop();
    outgoing->startWithTarget(sprite);
    EXPECT_NEAR(tipAfter(0.5f), 100.0f, 1e-3f);
    Vec3 translation;
    float weight = 0.0f;
    // Null pointers leave out the parts that are not wanted. A weight of 1 shows that the
    // restarted animation adds nothing to the bone.
    skeleton->getBoneByName("tip")->getAnimationValue(&translation, nullptr, nullptr, &weight);
    EXPECT_TRUE(nearVec3(translation, Vec3(100, 0, 0)));
    EXPECT_FLOAT_EQ(weight, 1.0f);
    outgoing->stop();
    incoming->stop();
}

TEST_F(Animation3DTest, WithoutASkeletonTheAnimationMovesTheNodesOfItsCurveNames)
{
    // This sprite is given no skeleton, so the curve name "arm" is matched with the child node of
    // that name.
    Sprite3D* sprite = Sprite3D::create();
    Node* arm = Node::create();
    arm->setName("arm");
    sprite->addChild(arm);
    Animation3DData data;
    data._translationKeys["arm"] = {{0.0f, Vec3(0, 0, 0)}, {2.0f, Vec3(0, 0, 40)}};
    data._totalTime = 2.0f;
    Animate3D* animate = Animate3D::create(Animation3D::create(data));
    RepeatForever* forever = RepeatForever::create(animate);
    forever->startWithTarget(sprite);
    forever->step(0.0f);
    forever->step(1.0f);
    EXPECT_TRUE(nearVec3(arm->getPosition3D(), Vec3(0, 0, 20)));
    // The total of 2.5 s is 0.5 s past the 2 s length. The remainder carries over into the next
    // loop, a quarter of the way to 40, so z = 10 and not 0.
    forever->step(1.5f); // past the end: starts over, half a second in
    EXPECT_TRUE(nearVec3(arm->getPosition3D(), Vec3(0, 0, 10)));
    EXPECT_FALSE(forever->isDone());
    forever->stop();
}

TEST_F(Animation3DTest, BonesBlendValuesByWeightAndGiveTheRestPoseWithoutAnimation)
{
    Skeleton3D* skeleton = chain();
    Bone3D* tip = skeleton->getBoneByName("tip");
    Vec3 translation;
    Vec3 scale;
    Quaternion rotation;
    // Starts at a value the bone would not give, so the 0 expected below must have been written by
    // the call.
    float weight = -1.0f;
    tip->getAnimationValue(&translation, &rotation, &scale, &weight);
    EXPECT_TRUE(nearVec3(translation, Vec3(0, 10, 0)));
    EXPECT_TRUE(nearVec3(scale, Vec3(1, 1, 1)));
    EXPECT_FLOAT_EQ(weight, 0.0f);

    const float a[3] = {0, 0, 0};
    const float b[3] = {30, 0, 0};
    const float turn[4] = {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
    // Only the addresses of these two tags matter: they tell the bone which animation a value
    // comes from, so the two calls below are mixed instead of one replacing the other.
    int tagA = 0;
    int tagB = 0;
    tip->setAnimationValue(a, nullptr, nullptr, &tagA, 2.0f);
    tip->setAnimationValue(b, turn, nullptr, &tagB, 1.0f);
    tip->getAnimationValue(&translation, &rotation, nullptr, &weight);
    // Values are weighted by their share of the total: (0 * 2 + 30 * 1) / 3 = 10. The first
    // animation gives no rotation and counts with the rest pose there, so one third of the 90°
    // turn is left, 30°. The reported weight is the sum, 3.
    EXPECT_TRUE(nearVec3(translation, Vec3(10, 0, 0)));
    EXPECT_TRUE(sameRotation(rotation, turnZ(30)));
    EXPECT_FLOAT_EQ(weight, 3.0f);
    skeleton->updateBoneMatrix();
    // The root is at the origin without rotation, so the tip's world position equals its local
    // one.
    EXPECT_TRUE(nearVec3(tip->getWorldMat().getTranslation(), Vec3(10, 0, 0)));

    // An override replaces the animations' mix, or alone the pose shown, whatever its weight; its weight is the
    // bone's then.
    const float c[3] = {20, 0, 0};
    const float d[3] = {-4, 0, 0};
    tip->setAnimationValue(a, nullptr, nullptr, &tagA, 1.0f);
    tip->setAnimationValue(c, nullptr, nullptr, nullptr, 0.5f, Bone3D::BlendMode::OVERRIDE);
    tip->getAnimationValue(&translation, nullptr, nullptr, &weight);
    EXPECT_TRUE(nearVec3(translation, Vec3(20, 0, 0)));
    EXPECT_FLOAT_EQ(weight, 0.5f);
    skeleton->updateBoneMatrix();
    EXPECT_TRUE(nearVec3(tip->getWorldMat().getTranslation(), Vec3(20, 0, 0)));
    // Weight 0 would remove a value from a mix, but an override still sets the pose, here with no
    // other animation value given since the last update.
    tip->setAnimationValue(d, nullptr, nullptr, nullptr, 0.0f, Bone3D::BlendMode::OVERRIDE);
    skeleton->updateBoneMatrix();
    EXPECT_TRUE(nearVec3(tip->getWorldMat().getTranslation(), Vec3(-4, 0, 0)));
    // Kept through updates without new values.
    skeleton->updateBoneMatrix();
    tip->getAnimationValue(&translation, nullptr, nullptr, &weight);
    EXPECT_TRUE(nearVec3(translation, Vec3(-4, 0, 0)));
    EXPECT_FLOAT_EQ(weight, 0.0f);
    EXPECT_EQ(skeleton->getBoneCount(), 2u);
    EXPECT_EQ(skeleton->getRootBone(0), skeleton->getBoneByName("root"));
    EXPECT_EQ(tip->getParentBone(), skeleton->getRootBone(0));
}
