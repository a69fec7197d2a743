#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

// How the design resolution is fitted into the window's frame.
enum class ResolutionPolicy {
    // The design size stretched to the frame, each axis on its own (the view's
    // policy until one is chosen).
    EXACT_FIT = 0,
    // One scale for both axes, large enough to fill the frame; the design
    // area's overflow on one axis is cut off (visible size below the design size).
    NO_BORDER = 1,
    // The design height fills the frame's height; the width follows the
    // frame's aspect ratio.
    FIXED_HEIGHT = 3,
    // The design width fills the frame's width; the height follows the
    // frame's aspect ratio.
    FIXED_WIDTH = 4,
};

// The window the engine draws into: an SDL window with an OpenGL 3.3 core
// context, the design resolution fitted into the window's frame by a policy,
// and the window services of the desktop (title, icon, position, full screen,
// display bounds, close request). Also pumps the window's events.
//
// A view made with the default constructor has no window: its sizes work, its
// window services do nothing.
class GLView : public Ref {
public:
    // Makes the window (frame size = the rectangle's size, window size = frame
    // size × zoom, centred on the display; the rectangle's origin is not used)
    // with its context; null, with a log line, when the window or the context
    // cannot be made.
    static GLView* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f,
                                  bool resizable = false);
    // Empty when SDL_VIDEODRIVER names the driver to use (the off-screen one
    // included), or when DISPLAY or WAYLAND_DISPLAY is set and SDL's video
    // reaches a display through it (X11 for the one, Wayland for the other,
    // no other driver); else why no window would be seen: without a display
    // SDL would start a driver that shows nothing ("offscreen", "dummy") and
    // a window made there is never seen. Nothing is written to standard
    // error on the way (the Wayland library's own complaint of a missing
    // XDG_RUNTIME_DIR included). A video it started on
    // a display stays started for the next window made, which takes it over:
    // the window gets the driver judged here, where a second start could
    // find the server gone (an X server resets when its last client leaves)
    // and fall back to the off-screen driver.
    static std::string missingDisplay();

    GLView();
    ~GLView() override;

    bool isOpenGLReady() const { return _window != nullptr; }
    SDL_Window* getWindow() const { return _window; }

    // --- Sizes ------------------------------------------------------------------------------------------
    void setViewName(const std::string& viewName) { _viewName = viewName; }
    const std::string& getViewName() const { return _viewName; }

    // The frame is the drawing area in window units; the window itself is the
    // frame size times the zoom factor.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setFrameZoomFactor(float zoomFactor);
    float getFrameZoomFactor() const { return _frameZoomFactor; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size under the policy (the director's window size).
    const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }
    // The part of the design area that shows in the frame, and its origin.
    const Size& getVisibleSize() const { return _visibleSize; }
    const Vec2& getVisibleOrigin() const { return _visibleOrigin; }
    // Frame units per design unit.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design area lies in the frame (it may reach past the frame's edges).
    const Rect& getViewPortRect() const { return _viewPortRect; }
    // The same in the window's pixels, origin at the bottom left.
    Rect getViewPortInPixels() const;

    // --- Window services --------------------------------------------------------------------------------
    // A title longer than kMaxWindowTitleBytes is cut to that length, before
    // the character that would cross it.
    void setWindowTitle(const std::string& utf8Title);
    static constexpr std::size_t kMaxWindowTitleBytes = 1024;
    // Sets the window icon from the largest picture of an .ico file; false
    // (the window keeps no icon, nothing is reported) when the file is missing
    // or unreadable.
    bool setWindowIcon(const std::string& icoPath);
    // The bounds of the display the window is on (the first display without a window).
    Rect getDisplayBounds() const;
    void setWindowPosition(int x, int y);
    Vec2 getWindowPosition() const;
    // The window's size on the screen (zero without a window).
    Size getWindowSize() const;
    // Full screen: a borderless window placed over the whole display the
    // window is on (set the frame to the display's size with it); or back
    // to a decorated window of the current frame size.
    void setFullScreen(bool fullScreen);
    bool isFullScreen() const { return _fullScreen; }

    // Asks the application loop to end, as the window's close button does.
    void requestClose() { _shouldClose = true; }
    bool windowShouldClose() const { return _shouldClose; }
    // For a wait outside the application loop: takes in the system's events
    // and looks among them for a close of the window (or of the program)
    // without handling any (pollEvents handles them later). True when the
    // window is to close.
    bool closeRequestPending();

    // --- Frame ------------------------------------------------------------------------------------------
    void makeCurrent();
    // Presents the frame; the window shows from its first frame on. While
    // presenting later is on (the default), every frame after the first is
    // only handed to the renderer here and presented by presentPending(),
    // which the director calls once the next frame's update has run, before
    // that frame draws anything: a renderer that draws on threads of its
    // own (Mesa's software one) then draws the frame while the update runs.
    // Whoever draws into the window outside the director presents first.
    void swapBuffers();
    // Presents the frame swapBuffers left pending; nothing when none is.
    void presentPending();
    bool hasPendingPresent() const { return _presentPending; }
    void setPresentLater(bool later);
    bool presentsLater() const { return _presentLater; }
    // Seconds spent presenting frames (waiting for the renderer to finish
    // them, then showing them) since the last call: for measurements.
    double takePresentSeconds();
    // Handles every pending window and input event: close requests end the
    // loop, minimising and restoring reach the application, key auto-repeat is
    // dropped, and input goes on to the engine.
    void pollEvents();

protected:
    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable);
    void updateDesignResolutionSize();
    void handleWindowEvent(const SDL_Event& event);
    // The one place where input events leave the pump for the engine's event dispatch.
    void handleInputEvent(const SDL_Event& event);

private:
    // Presents the frame drawn last (SDL_GL_SwapWindow), timed.
    void present();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _ownsVideo = false;
    std::string _viewName;
    Size _frameSize;
    float _frameZoomFactor = 1.0f;
    Size _requestedDesignSize;
    Size _designResolutionSize;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::EXACT_FIT;
    Size _visibleSize;
    Vec2 _visibleOrigin;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewPortRect;
    bool _fullScreen = false;
    bool _minimized = false;
    bool _shown = false;
    bool _presentLater = true;
    bool _presentPending = false;
    double _presentSeconds = 0.0;
    bool _shouldClose = false;
};

} // namespace engine
