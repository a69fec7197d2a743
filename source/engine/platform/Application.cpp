#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace engine {

namespace {

// Lock-free, so both the handler and other threads may use it.
std::atomic<int> g_stopRequested{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onStopSignal(int)
{
    g_stopRequested = 1;
}

// The loop's view on the thread that runs the loop, null elsewhere, and
// when its events were last looked at for a close.
thread_local GLView* t_loopView = nullptr;
thread_local std::chrono::steady_clock::time_point t_closeLookedAt;

} // namespace

// SIGTERM and SIGINT end the loop in order for as long as the application exists.
class Application::StopSignals {
public:
    StopSignals()
    {
        g_stopRequested = 0;
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &_previousTerm);
        sigaction(SIGINT, &action, &_previousInt);
    }
    ~StopSignals()
    {
        sigaction(SIGTERM, &_previousTerm, nullptr);
        sigaction(SIGINT, &_previousInt, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction _previousTerm = {};
    struct sigaction _previousInt = {};
};

Application* Application::s_instance = nullptr;

Application::Application() : _stopSignals(std::make_unique<StopSignals>())
{
    s_instance = this;
}

Application::~Application()
{
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

bool Application::stopRequested()
{
    return g_stopRequested != 0;
}

bool Application::endRequested()
{
    if (g_stopRequested != 0) {
        return true;
    }
    if (t_loopView == nullptr) {
        return false;
    }
    if (t_loopView->windowShouldClose()) {
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - t_closeLookedAt < std::chrono::milliseconds(10)) {
        return false;
    }
    t_closeLookedAt = now;
    return t_loopView->closeRequestPending();
}

Application* Application::getInstance()
{
    return s_instance;
}

int Application::run()
{
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();

    if (g_stopRequested != 0) {
        // Stopped before the loop began.
        director->end();
        director->mainLoop();
        return 0;
    }
    if (!applicationDidFinishLaunching()) {
        director->end();
        director->mainLoop();
        return 1;
    }
    GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        log("[Application] no window to run in");
        return 1;
    }
    view->retain();
    t_loopView = view;

    auto stop = [&] { return g_stopRequested != 0 || view->windowShouldClose() || director->getOpenGLView() != view; };
    Clock::time_point nextFrame = Clock::now();
    while (!stop()) {
        view->pollEvents();
        if (stop()) {
            break;
        }
        director->mainLoop();

        auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(std::max(director->getAnimationInterval(), 0.0f)));
        nextFrame += interval;
        Clock::time_point now = Clock::now();
        if (nextFrame < now) {
            nextFrame = now; // late: go on at once, without a burst of frames to catch up
        } else if (director->getOpenGLView() == view) {
            // Time to spare: the frame shows now rather than after the wait.
            view->presentPending();
        }
        // Sleep in short steps so that a stop request is seen promptly.
        while (!stop() && Clock::now() < nextFrame) {
            std::this_thread::sleep_for(
                std::min<Clock::duration>(nextFrame - Clock::now(), std::chrono::milliseconds(20)));
        }
    }

    applicationWillEnd();
    director->end();
    director->mainLoop();
    t_loopView = nullptr;
    view->release();
    return 0;
}

} // namespace engine
