#pragma once

#include <memory>

namespace engine {

// The program's application: one instance, whose `run` owns the main loop.
// A game derives from it and is told when launching has finished and when the
// window goes to the background or comes back.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one instance, or null when none exists.
    static Application* getInstance();

    // Called once, from inside `run`, before the first frame. Returning false
    // ends `run` at once with exit code 1.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised.
    virtual void applicationDidEnterBackground() {}
    // The window was restored after being minimised.
    virtual void applicationWillEnterForeground() {}
    // The main loop has ended in order (window closed, close requested,
    // SIGTERM or SIGINT): called once, before the director ends, while the
    // window and its OpenGL context still live.
    virtual void applicationWillEnd() {}

    // Runs the main loop until the window closes, a close is requested or the
    // process gets SIGTERM (or SIGINT: both are caught for as long as the
    // application exists); frames follow the director's animation interval.
    // Returns the exit code: 0 after an orderly end.
    int run();

    // True once SIGTERM or SIGINT came while an application existed; any
    // thread may ask.
    static bool stopRequested();
    // True once a stop is requested or, asked from the thread that runs the
    // loop, once the window is to close (its close button, a close
    // requested): the work under way on that thread (a frame, a scene's
    // build, a large shape) then gives way as after a stop request. The
    // window's events are looked at every 10 ms at most, whatever the work
    // asks in between.
    static bool endRequested();

private:
    class StopSignals;

    static Application* s_instance;
    std::unique_ptr<StopSignals> _stopSignals;
};

} // namespace engine
