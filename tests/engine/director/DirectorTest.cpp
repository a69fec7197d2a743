/*
 * Runs the Director singleton without a window and checks what one mainLoop call does: it switches
 * scenes, runs scheduled updates, drains the autorelease pool and counts the frame. Requests such
 * as runWithScene, replaceScene and end take effect only in the next mainLoop, so the tests look
 * at the state before and after it. JournalScene writes its events to a list owned by the fixture,
 * from which their order is read. The last test covers the matrix stacks, which need no frame.
 */
#include "engine/director/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Notes each enter, exit and update as its label plus the event, after the base class has handled
// entering or leaving. The list is only borrowed and must outlive the scene.
class JournalScene : public Scene {
public:
    static JournalScene* create(std::vector<std::string>* journal, const std::string& label)
    {
        auto* scene = new JournalScene();
        scene->_journal = journal;
        scene->_label = label;
        scene->init();
        // The caller receives a scene owned by the pool and must retain it to use it after the
        // frame that drains the pool.
        scene->autorelease();
        return scene;
    }
    void onEnter() override
    {
        Scene::onEnter();
        _journal->push_back(_label + ".enter");
    }
    void onExit() override
    {
        Scene::onExit();
        _journal->push_back(_label + ".exit");
    }
    void update(float) override { _journal->push_back(_label + ".update"); }

private:
    std::vector<std::string>* _journal = nullptr;
    std::string _label;
};

// The director without a window: frames update but draw nothing.
class DirectorTest : public testing::Test {
protected:
    // end only asks for the shutdown and the following mainLoop performs it. Doing both here lets
    // the running scene write its exit while the journal still exists, and lets the next test
    // start without a scene.
    void TearDown() override
    {
        director->end();
        director->mainLoop();
    }

    Director* director = Director::getInstance();
    std::vector<std::string> journal;
};

} // namespace

TEST_F(DirectorTest, ScenesChangeAtTheStartOfTheNextFrame)
{
    JournalScene* first = JournalScene::create(&journal, "first");
    first->scheduleUpdate();
    director->runWithScene(first);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    director->mainLoop();
    EXPECT_EQ(director->getRunningScene(), first);
    // The scene enters and gets its first update within the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.enter", "first.update"}));

    journal.clear();
    // This count keeps the old scene alive after the director lets go of it, so that it can still
    // be examined.
    first->retain();
    JournalScene* second = JournalScene::create(&journal, "second");
    second->scheduleUpdate();
    director->replaceScene(second);
    EXPECT_EQ(director->getRunningScene(), first);
    director->mainLoop();
    EXPECT_EQ(director->getRunningScene(), second);
    // The old scene leaves before the new one enters, and gets no further update in the frame of
    // the change.
    EXPECT_EQ(journal, (std::vector<std::string>{"first.exit", "second.enter", "second.update"}));
    // The old scene was released by the director and cleaned up: its update is gone.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_FALSE(director->getScheduler()->isUpdateScheduled(first));
    first->release();

    // Ending releases the running scene.
    journal.clear();
    // TearDown repeats this pair, so ending an already ended director must work as well.
    director->end();
    director->mainLoop();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"second.exit"}));
}

TEST_F(DirectorTest, FramesCountDrainTheAutoreleasePoolAndStopWhenStopped)
{
    director->mainLoop(); // the purge of the previous test's end leaves 0 frames
    unsigned int frames = director->getTotalFrames();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.0f); // first frame after starting

    Scene* scene = Scene::create();
    // Without this the drain at the end of the frame would destroy the scene before its count is
    // read.
    scene->retain();
    EXPECT_TRUE(AutoreleasePool::getCurrent()->contains(scene));
    director->mainLoop();
    EXPECT_FALSE(AutoreleasePool::getCurrent()->contains(scene));
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    scene->release();
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_GE(director->getDeltaTime(), 0.0f);

    int calls = 0;
    // An interval of 0 means one call per frame, so the counter tells whether a frame really ran.
    director->getScheduler()->schedule([&](float) { ++calls; }, this, 0.0f, false, "count");
    // While stopped, mainLoop does not run the scheduler; the callback stays registered and fires
    // again after startAnimation.
    director->stopAnimation();
    director->mainLoop();
    EXPECT_EQ(calls, 0);
    director->startAnimation();
    director->mainLoop();
    EXPECT_EQ(calls, 1);
}

TEST_F(DirectorTest, MatrixStacks)
{
    const auto modelView = MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
    const auto projection = MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION;
    Mat4 move = Mat4::createTranslation(1, 2, 3);
    Mat4 scale = Mat4::createScale(Vec3(2, 2, 2));

    EXPECT_EQ(director->getMatrix(modelView), Mat4::IDENTITY);
    director->pushMatrix(modelView);
    director->loadMatrix(modelView, move);
    director->multiplyMatrix(modelView, scale);
    // The new matrix is multiplied from the right. The reverse product would have a different
    // translation, so the order is really tested.
    EXPECT_EQ(director->getMatrix(modelView), move * scale);
    EXPECT_EQ(director->getMatrix(projection), Mat4::IDENTITY); // the stacks are separate

    director->pushMatrix(modelView);
    director->loadIdentityMatrix(modelView);
    EXPECT_EQ(director->getMatrix(modelView), Mat4::IDENTITY);
    director->popMatrix(modelView);
    // The pop brings back the product, untouched by the identity loaded one level above it.
    EXPECT_EQ(director->getMatrix(modelView), move * scale);
    director->popMatrix(modelView);
    director->popMatrix(modelView); // one pop too many keeps the bottom matrix
    EXPECT_EQ(director->getMatrix(modelView), Mat4::IDENTITY);
}
