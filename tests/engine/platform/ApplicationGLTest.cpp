/*
 * Runs the application's main loop against an offscreen window and checks how it starts, passes on
 * window events and ends. TestApp writes its lifecycle calls to a journal and schedules a callback
 * that counts updates, and through that callback a test acts in a chosen frame: it closes the
 * window, raises SIGTERM or ends the director. When run() returns, the exit code, the journal and
 * the counts tell what happened. Nodes that count their visits show whether a frame was also
 * drawn.
 */
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "support/OffscreenGLTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override
    {
        // The frame number goes into the entry so that a test can see that the launch came before
        // the first frame.
        journal.push_back("launch at frame " + std::to_string(Director::getInstance()->getTotalFrames()));
        // Leaves before a scene or callback exists, so after a failed launch frames stays 0.
        if (!launchResult) {
            return false;
        }
        Director::getInstance()->runWithScene(Scene::create());
        // An interval of 0 calls back on every frame. The callback uses this object, so it must
        // live as long as the callback stays scheduled.
        Director::getInstance()->getScheduler()->schedule(
            [this](float) {
                // Counted before onFrame is called, so the first frame is number 1.
                ++frames;
                if (onFrame) {
                    onFrame(frames);
                }
            },
            this, 0.0f, false, "frame");
        return true;
    }
    void applicationDidEnterBackground() override { journal.push_back("background"); }
    void applicationWillEnterForeground() override { journal.push_back("foreground"); }

    bool launchResult = true;
    int frames = 0;
    // Optional, but must be set before run() for it to see frame 1.
    std::function<void(int)> onFrame;
    std::vector<std::string> journal;
};

class ApplicationGLTest : public testsupport::OffscreenGLTest {
protected:
    void TearDown() override
    {
        // A stop request outlives the application it came to; a new
        // application clears it for the tests that follow.
        {
            TestApp next;
        }
        OffscreenGLTest::TearDown();
    }
    // Needs a live view: SDL events name their window by id, which is taken from the director's
    // current one.
    void pushWindowEvent(Uint8 type)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(Director::getInstance()->getOpenGLView()->getWindow());
        event.window.event = type;
        SDL_PushEvent(&event);
    }
};

} // namespace

TEST_F(ApplicationGLTest, LaunchesOnceBeforeTheFirstFrameAndEndsWhenTheWindowCloses)
{
    TestApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    app.onFrame = [this](int frame) {
        // The close is pushed during the third update, and the count of 3 below shows that no
        // fourth one follows.
        if (frame == 3) {
            pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.journal, (std::vector<std::string>{"launch at frame 0"}));
    EXPECT_EQ(app.frames, 3);
    // The director let go of the scene and the window.
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}

TEST_F(ApplicationGLTest, MinimisingAndRestoringReachTheApplicationOnce)
{
    TestApp app;
    app.onFrame = [this](int frame) {
        if (frame == 1) {
            // Each event is sent twice, as a window system may do; the journal must still show one
            // change each way.
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
            pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        } else if (frame == 2) {
            Director::getInstance()->getOpenGLView()->requestClose();
        }
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.journal, (std::vector<std::string>{"launch at frame 0", "background", "foreground"}));
}

TEST_F(ApplicationGLTest, SigtermAndDirectorEndFinishTheLoopInOrder)
{
    struct sigaction before = {};
    // With a null new action sigaction() only reads the current one.
    sigaction(SIGTERM, nullptr, &before);
    {
        TestApp app;
        app.onFrame = [](int frame) {
            if (frame == 2) {
                // raise() runs the handler on this thread before it returns, so the stop is
                // already requested when the update goes on.
                raise(SIGTERM);
            }
        };
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.frames, 2);
    }
    // The previous disposition of the signal is back.
    struct sigaction after = {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);

    SetUp(); // a new window for a second run
    TestApp app;
    app.onFrame = [](int frame) {
        if (frame == 2) {
            // Ends the loop from the other side, through the director, with the same result: the
            // second frame is the last.
            Director::getInstance()->end();
        }
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.frames, 2);
}

namespace {

// A node that counts the visits that reach it (the frames that draw it).
struct CountedNode : Node {
    using Node::visit;
    int visits = 0;
    std::function<void()> onVisit;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override
    {
        // Counted before onVisit, so a visit that asks for the stop still counts itself.
        ++visits;
        if (onVisit) {
            onVisit();
        }
        // The base visit leads on to the children; a stop requested in onVisit is already known by
        // then.
        Node::visit(renderer, parentTransform, parentFlags);
    }
};

} // namespace

TEST_F(ApplicationGLTest, AFrameAskedToStopWhileItUpdatesIsNotDrawn)
{
    // The test keeps the reference from new, so the node outlives the scene and its count can be
    // read after run(); the release at the end gives it back.
    auto* counted = new CountedNode();
    int visitsBeforeStop = 0;
    {
        TestApp app;
        app.onFrame = [counted, &visitsBeforeStop](int frame) {
            if (frame == 1) {
                Director::getInstance()->getRunningScene()->addChild(counted);
            } else if (frame == 3) {
                // Taken before the signal, in the update of the third frame, so it holds the
                // visits of the earlier frames only.
                visitsBeforeStop = counted->visits;
                raise(SIGTERM);
            }
        };
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.frames, 3);
        // The first two frames drew it; the third, whose update asked to
        // stop, drew nothing.
        EXPECT_GT(visitsBeforeStop, 0);
        EXPECT_EQ(counted->visits, visitsBeforeStop);
    }
    counted->release();
}

TEST_F(ApplicationGLTest, AFrameAskedToStopWhileItDrawsVisitsNoFurtherNode)
{
    // Two nodes of the scene, the first with a child; in the third frame the
    // first one's visit asks to stop.
    auto* first = new CountedNode();
    auto* child = new CountedNode();
    auto* next = new CountedNode();
    first->addChild(child);
    bool stopInVisit = false;
    first->onVisit = [&stopInVisit] {
        if (stopInVisit) {
            raise(SIGTERM);
        }
    };
    {
        TestApp app;
        app.onFrame = [&](int frame) {
            if (frame == 1) {
                Director::getInstance()->getRunningScene()->addChild(first);
                Director::getInstance()->getRunningScene()->addChild(next);
            } else if (frame == 3) {
                // Only sets a flag, so that the signal comes later in the same frame, while it is
                // being drawn.
                stopInVisit = true;
            }
        };
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.frames, 3);
    }
    // The frames before drew all three; the third reached the first node
    // only, neither its child nor the node after it.
    EXPECT_GT(next->visits, 0);
    EXPECT_EQ(child->visits, next->visits);
    // If two frames drew everything, next and child have 2 visits and first has 3, as its own
    // visit was counted before the stop.
    EXPECT_EQ(first->visits, next->visits + 1);
    // Each node came from new, so the test has a reference of its own to give back for each.
    for (Node* node : {child, first, next}) {
        node->release();
    }
}

TEST_F(ApplicationGLTest, FailedLaunchEndsWithExitCodeOne)
{
    TestApp app;
    app.launchResult = false;
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(app.frames, 0);
    // The window is given up on this path too, though no scene ever ran.
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), nullptr);
}
