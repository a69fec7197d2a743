#pragma once

#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "player/VxFrameTimes.h"

#include <atomic>
#include <exception>
#include <string>
#include <thread>

namespace engine {
class Size;
}

// The game's side of the engine's application loop. When launching has
// finished it prepares input, language and resolution, shows the loading
// screen and starts the loader thread, which reads every model file one
// loading step after another. On the first frame after the loader thread is
// done it completes the start and opens the first screen; when the window is
// minimised or restored it pauses or resumes the game, the saved progress
// and the sound.
//
// The loader thread is the only second thread of the program. It shares the
// model store with the main thread, which leaves the store alone while the
// thread runs, the package password and the atomic "loaded" flag. The thread
// stops between two steps when asked and is always joined: when loading has
// finished, and when the program ends while it still loads.
class VxPAppDelegate : public engine::Application {
public:
    VxPAppDelegate();
    ~VxPAppDelegate() override;

    // The application's delegate, or null when the application is not one.
    static VxPAppDelegate* getInstance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Ends the navigation controller, so that a running 3D scene ends
    // through its destructor while the OpenGL context lives.
    void applicationWillEnd() override;
    // True once the loop has ended at a stop request or at the window's
    // close (its close button, the game's exit, a failed load): what the
    // player holds is then left to the process's end where freeing it
    // would hold the end back.
    bool endsAtOnce() const { return m_endsAtOnce; }

    // Clears the model store and starts the loader thread.
    void startLoadingThread();
    // The body of the loader thread.
    void loadModelsInBackground();
    // Called on every frame of the loading screen: nothing until the loader
    // thread has finished, then the completion steps, once, after the line
    // "[VxPAppDelegate] loading screen frames: <count>, longest: <ms> ms"
    // (the times between the loading screen's frames while it loaded, after
    // its first two). A failed load
    // logs "[VxPAppDelegate] loading failed: <what>" and closes the window,
    // and the program ends with exitCode() 1.
    void checkLoadingFinished();
    // Asks a running loader thread to stop after its current step and waits
    // for it. The program entry calls it before the store is cleared.
    void stopLoadingThread();

    // Chooses the engine's resolution policy from "Screen Adjustment" and sets
    // the design resolution by "Orientation".
    void applyDesignResolution();
    // The policy for a "Screen Adjustment", an "Orientation" and the
    // director's window size: 0 no border, 1 fixed height, 2 fixed width, 3
    // (and any other value) by the window's aspect ratio.
    static engine::ResolutionPolicy resolutionPolicyFor(int screenAdjustment, int orientation,
                                                        const engine::Size& windowSize);

    // Reports a failed load and ends the program with exit code 1.
    void failLoading(const std::string& what);
    // What failLoading() says of a failure: its text, and for a package the
    // password does not open, the package and that cause before it.
    std::string loadingFailure(const std::exception& error) const;
    // 0, or 1 after a failed load or a game not shown.
    int exitCode() const { return m_exitCode; }
    // When the loading ended with nothing to show (no start screen, or one
    // that leads nowhere) after a file of the game could not be read: that
    // file, "cannot read <file>: <the system's reason>", and the window
    // closes; the program then ends as in a folder without a game. Empty
    // otherwise.
    const std::string& unshownGame() const { return m_unshownGame; }

    // The stored form of the package password: set by the program entry
    // before the loader thread starts, read by it for every package step,
    // erased when loading has finished.
    std::string packagePassword;
    // The package's path as the program entry opens it (through the engine's
    // file search), for the line of a failure.
    std::string packagePath;

private:
    void completeLoading();
    // False when nothing could be opened (the line "Error Loading. …" says why).
    bool openFirstScreen();

    // Raised by the loader thread as its last action, taken by the frame check.
    std::atomic<bool> m_loadingFinished{false};
    std::atomic<bool> m_stopLoading{false};
    std::thread m_loaderThread;
    // The loading screen's frames while the loader thread runs, after the
    // first two, which draw it for the first time and show the window (each
    // takes a few hundred milliseconds with the software renderer, loading
    // or not).
    VxFrameTimes m_loadingFrames{2};
    // Written by the loader thread before it raises m_loadingFinished, read
    // on the main thread after it has been taken.
    bool m_loadingFailed = false;
    std::string m_loadingError;
    int m_exitCode = 0;
    std::string m_unshownGame;
    bool m_endsAtOnce = false;
};
