/*
 * Checks action timing, repetition, tags, pausing and removal through node opacity and displayed
 * sprite frames, without drawing. Most tests give actions to the fixture's own manager and step it
 * by hand. A step of zero length often comes first, because an action's first step only starts its
 * clock. The last test goes through the node's own methods and the Director's manager instead, so
 * it has to clean up there itself.
 */
#include "engine/action/ActionManager.h"
#include "engine/action/Animate.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Nodes in a running state, stepped by a manager of the test's own.
class ActionTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The manager lets go of its actions and targets before the pool is cleared, while the
        // pooled objects are still there.
        manager.removeAllActions();
        AutoreleasePool::getCurrent()->clear();
    }

    // Runs the action on the node through the test's manager.
    void run(Action* action, Node* node, bool paused = false) { manager.addAction(action, node, paused); }
    void frames(int count, float dt)
    {
        // The count matters, not just the total time: frames(2, 0.5f) on a new action advances it
        // by 0.5 s, because the first of the two steps only starts the clock.
        for (int i = 0; i < count; ++i) {
            manager.update(dt);
        }
    }

    // Separate from the Director's manager, so actions started with Node::runAction are not
    // stepped by frames().
    ActionManager manager;
};

// A sprite and an animation of `count` frames, each a different column of an unloaded texture.
struct Animated {
    Sprite* sprite;
    Animation* animation;
    std::vector<SpriteFrame*> frames;
};

Animated animated(int count, float delayPerUnit)
{
    static Texture2D texture; // never drawn: no OpenGL needed
    Animated a{Sprite::create(), Animation::create(), {}};
    for (int i = 0; i < count; ++i) {
        // The pointers are kept in display order, so a test can ask by index which frame the
        // sprite shows. The rectangles differ in x alone: frame 2 starts at 20.
        a.frames.push_back(SpriteFrame::createWithTexture(&texture, Rect(10.0f * i, 0, 10, 10)));
        a.animation->addSpriteFrame(a.frames.back());
    }
    a.animation->setDelayPerUnit(delayPerUnit);
    return a;
}

} // namespace

TEST_F(ActionTest, FadeToIsHalfwayAtHalfItsDuration)
{
    Node* node = Node::create();
    run(FadeTo::create(1.0f, 55), node);
    frames(1, 0.25f); // the first step starts the clock
    EXPECT_EQ(node->getOpacity(), 255);
    frames(1, 0.5f);
    // Half of the way from 255 to 55 is 255 - 200 * 0.5 = 155. Had the first 0.25 s counted, the
    // result would be 105.
    EXPECT_EQ(node->getOpacity(), 155);
    frames(1, 0.5f);
    EXPECT_EQ(node->getOpacity(), 55);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionTest, AnimateShowsEachFrameFromTheTimeItsDelaysGive)
{
    Animated a = animated(3, 0.1f);
    Animate* animate = Animate::create(a.animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    run(animate, a.sprite);
    // The totals are 0, 0.05, 0.11, 0.19, 0.21 and 0.71 s, on either side of the changes at 0.1
    // and 0.2 s. The last step runs far past the end at 0.3 s, and the last frame has to stay.
    const struct {
        float dt;
        int frame;
    } steps[] = {{0.0f, 0}, {0.05f, 0}, {0.06f, 1}, {0.08f, 1}, {0.02f, 2}, {0.5f, 2}};
    for (const auto& step : steps) {
        frames(1, step.dt);
        EXPECT_TRUE(a.sprite->isFrameDisplayed(a.frames[static_cast<size_t>(step.frame)])) << "after " << step.dt;
    }
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a.sprite), 0u);
}

TEST_F(ActionTest, RepeatForeverStartsItsActionAgainCarryingTheTimeOver)
{
    Animated a = animated(2, 0.5f);
    Animate* animate = Animate::create(a.animation);
    RepeatForever* forever = RepeatForever::create(animate);
    EXPECT_EQ(forever->getInnerAction(), animate);
    run(forever, a.sprite);
    frames(1, 0.0f);
    frames(1, 0.6f);
    EXPECT_TRUE(a.sprite->isFrameDisplayed(a.frames[1]));
    frames(1, 0.6f); // 1.2 s: 0.2 s into the second run
    EXPECT_TRUE(a.sprite->isFrameDisplayed(a.frames[0]));
    // Another 30 s in short steps take the one-second animation through some thirty more runs, and
    // it must still count as a single running action.
    frames(100, 0.3f);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a.sprite), 1u);
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes)
{
    Node* node = Node::create();
    Repeat* repeat = Repeat::create(FadeTo::create(1.0f, 0), 2);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 2.0f);
    run(repeat, node);
    frames(1, 0.0f);
    frames(1, 0.5f);
    EXPECT_EQ(node->getOpacity(), 127);
    // The second run starts from the opacity the first one left.
    frames(1, 1.0f);
    // At 1.5 s the second run is half done, but it fades from 0 to 0. A run that began at 255
    // again would show 127 here.
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 1u);
    frames(1, 0.5f);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);

    Animated a = animated(2, 0.5f);
    run(Repeat::create(Animate::create(a.animation), 1), a.sprite);
    frames(1, 0.0f);
    frames(1, 0.75f);
    EXPECT_TRUE(a.sprite->isFrameDisplayed(a.frames[1]));
    // This goes to 1.25 s, past the single run of 1 s. The sprite must keep the last frame rather
    // than wrap round to the first.
    frames(1, 0.5f);
    EXPECT_TRUE(a.sprite->isFrameDisplayed(a.frames[1]));
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(a.sprite), 0u);
}

TEST_F(ActionTest, TagsFindAndStopActions)
{
    Node* node = Node::create();
    FadeOut* fade = FadeOut::create(1.0f);
    fade->setTag(76);
    run(FadeTo::create(5.0f, 10), node);
    run(fade, node);
    EXPECT_EQ(manager.getActionByTag(76, node), fade);
    EXPECT_EQ(manager.getActionByTag(75, node), nullptr);
    // Tags are looked up per target, so a node without actions finds nothing even though the tag
    // is in use on another node.
    EXPECT_EQ(manager.getActionByTag(76, Node::create()), nullptr);
    manager.removeActionByTag(76, node);
    EXPECT_EQ(manager.getActionByTag(76, node), nullptr);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 1u);
}

TEST_F(ActionTest, ARetainedActionRunsAgainFromItsStart)
{
    Node* node = Node::create();
    FadeTo* fade = FadeTo::create(1.0f, 0);
    // The test's own reference keeps the action alive once the manager has dropped it, so it can
    // be run a second time.
    fade->retain();
    run(fade, node);
    frames(1, 0.0f);
    frames(1, 0.5f);
    manager.removeAllActionsFromTarget(node);
    node->setOpacity(255);
    run(fade, node);
    // If the 0.5 s of the first run were still counted, the opacity would already be 127 after
    // this step.
    frames(1, 0.0f);
    EXPECT_EQ(node->getOpacity(), 255);
    frames(1, 0.5f);
    EXPECT_EQ(node->getOpacity(), 127);
    fade->release();
}

TEST_F(ActionTest, PausedTargetsWaitAndActionsMayStopEachOther)
{
    Node* paused = Node::create();
    run(FadeTo::create(1.0f, 0), paused, true);
    // Unpaused, these three steps would start the clock and finish the whole fade of 1 s.
    frames(3, 0.5f);
    EXPECT_EQ(paused->getOpacity(), 255);
    manager.resumeTarget(paused);
    // The first step after resuming starts the clock and the second covers half the fade, so no
    // time from the pause is carried over.
    frames(2, 0.5f);
    EXPECT_EQ(paused->getOpacity(), 127);

    // An action that removes every action of its target, itself included, during its step.
    class StopAll : public FadeTo {
    public:
        StopAll(ActionManager& manager) : FadeTo(1.0f, 0), _manager(manager) {}
        // This changes the target's list of actions while the manager is stepping through it,
        // which the manager has to withstand.
        void update(float) override { _manager.removeAllActionsFromTarget(getTarget()); }

    private:
        ActionManager& _manager;
    };
    Node* node = Node::create();
    auto* stopAll = new StopAll(manager);
    run(stopAll, node);
    run(FadeTo::create(1.0f, 0), node);
    // From here the manager's reference alone keeps the action alive, so the removal inside
    // update() may give up the last one while the action is still being stepped.
    stopAll->release();
    frames(2, 0.5f);
    // The fade was added after stopAll and is removed with it, before it could change the opacity.
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionTest, NodeActionsWaitUntilTheNodeRuns)
{
    Director* director = Director::getInstance();
    Node* node = Node::create();
    node->runAction(FadeTo::create(1.0f, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    director->getActionManager()->update(0.0f);
    director->getActionManager()->update(0.5f);
    // The node has not entered yet, so its action is held but gets no time from the two updates.
    EXPECT_EQ(node->getOpacity(), 255);
    node->onEnter();
    director->getActionManager()->update(0.0f);
    director->getActionManager()->update(0.5f);
    EXPECT_EQ(node->getOpacity(), 127);
    node->onExit();
    // The action sits in the Director's manager, which TearDown does not empty, so the node has to
    // remove it here.
    node->cleanup();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
