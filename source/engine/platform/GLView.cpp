/*
 * Opens an SDL window with an OpenGL context and keeps the arithmetic that fits a design area into
 * it. A view is made through createWithRect, optionally after missingDisplay has started the video
 * that the view then takes over. Frame size, zoom factor, requested design size and policy are the
 * inputs; updateDesignResolutionSize turns them into scales, viewport and visible area, and runs
 * again after a change to any of them except the zoom alone, which goes through setFrameSize. Each
 * turn, pollEvents sends window events to the view itself and the rest to the input translator,
 * while swapBuffers and presentPending share one flag that says whether a drawn frame still waits
 * to be shown.
 */
#include "engine/platform/GLView.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/IconImage.h"
#include "engine/platform/SDLInput.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable)
{
    auto* view = new GLView();
    if (!view->initWithRect(viewName, rect, frameZoomFactor, resizable)) {
        // initWithRect may fail halfway, with video started or a window already made; the
        // destructor releases just the parts that exist, so no other cleanup is needed here.
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLView::GLView() = default;

GLView::~GLView()
{
    // Released in reverse order of creation: the context belongs to the window, and the window to
    // the video subsystem. A view without a window passes through untouched, since it never set
    // _ownsVideo.
    if (_context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

namespace {

// The title as the window shows it: no longer than the limit, cut before a
// UTF-8 character that would cross it (the window system refuses or chokes
// on titles of any length a game's data may hold).
std::string windowTitle(const std::string& title)
{
    if (title.size() <= GLView::kMaxWindowTitleBytes) {
        return title;
    }
    std::size_t length = GLView::kMaxWindowTitleBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until it stands
    // before a lead byte. With a three-byte character at bytes 1023 to 1025, title[1024] is a
    // continuation, the length drops to 1023, title[1023] is the lead byte, and the whole
    // character is left out.
    while (length > 0 && (static_cast<unsigned char>(title[length]) & 0xC0u) == 0x80u) {
        --length;
    }
    return title.substr(0, length);
}

// A video started by the display check, kept for the window to come.
bool s_videoKeptForWindow = false;

} // namespace

std::string GLView::missingDisplay()
{
    // A variable set to the empty string counts as not set.
    const auto given = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value != nullptr && value[0] != '\0';
    };
    const auto absolute = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value != nullptr && value[0] == '/';
    };
    // An explicit choice of driver is left to SDL: no video is started here, and initWithRect
    // starts it later.
    if (given("SDL_VIDEODRIVER")) {
        return std::string();
    }
    // Only the window systems the variables name are tried, in SDL's own
    // order: X11 for DISPLAY, Wayland for WAYLAND_DISPLAY where its library
    // can look for it (a relative name lies under XDG_RUNTIME_DIR; without
    // that folder the library complains on standard error). Any other driver
    // would show nothing, or take the console.
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        bool named = false;
        if (driver == "x11") {
            named = given("DISPLAY");
        } else if (driver == "wayland") {
            named = given("WAYLAND_DISPLAY") && (absolute("WAYLAND_DISPLAY") || absolute("XDG_RUNTIME_DIR"));
        }
        if (named) {
            // Builds the comma-separated list SDL tries from left to right, for example
            // "x11,wayland" when both variables are usable and SDL lists X11 first.
            drivers += (drivers.empty() ? "" : ",") + driver;
        }
    }
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // The driver list is meant for this one start; left in place, it would also bind later
        // video starts in the process. The driver already running is not affected.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started) {
            s_videoKeptForWindow = true;
            return std::string();
        }
    }
    return "no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY reaches one): run the player "
           "on a desktop or under xvfb-run, or set SDL_VIDEODRIVER=offscreen to play without a window";
}

bool GLView::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor, bool resizable)
{
    _viewName = viewName;
    _frameZoomFactor = frameZoomFactor > 0.0f ? frameZoomFactor : 1.0f;
    // Signals stay with the application loop; SDL must not turn them into quit events of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The video the display check started is this window's: taken over, not
    // started a second time.
    if (s_videoKeptForWindow) {
        // Cleared on takeover so that only one view claims this start. A further view calls
        // SDL_InitSubSystem itself, and SDL counts the starts, so each view's quit in the
        // destructor matches one of them.
        s_videoKeptForWindow = false;
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("[GLView] video start failed: %s", SDL_GetError());
        return false;
    }
    // Set as soon as the video is held, before anything else can fail, so that the early returns
    // below still lead to its release in the destructor.
    _ownsVideo = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    // Rounded to the nearest pixel and kept at 1 or more: a frame of 801 by 600 at zoom 1.5 asks
    // for 1201.5 by 900 and gets 1202 by 900.
    int width = std::max(1, static_cast<int>(std::lround(rect.size.width * _frameZoomFactor)));
    int height = std::max(1, static_cast<int>(std::lround(rect.size.height * _frameZoomFactor)));
    // Hidden until its first frame is presented.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    _window = SDL_CreateWindow(windowTitle(viewName).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (_window == nullptr) {
        log("[GLView] window creation failed: %s", SDL_GetError());
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        log("[GLView] OpenGL 3.3 context creation failed: %s", SDL_GetError());
        return false;
    }
    // glewInit looks up its entry points through the current context, so this has to come first.
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    // The application loop paces the frames itself.
    SDL_GL_SetSwapInterval(0);

    // Makes GLEW load entry points even where the extension string does not announce them, which
    // core profiles need.
    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    // Debian's GLEW is built for GLX: under EGL it reports the missing GLX
    // display after it has loaded every entry point.
    if (status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) {
        log("[GLView] GLEW initialisation failed: %s", reinterpret_cast<const char*>(glewGetErrorString(status)));
        return false;
    }
    // One call returns one recorded error, hence the loop; a leftover would otherwise be blamed on
    // the first drawing code that checks.
    while (glGetError() != GL_NO_ERROR) {
        // glewInit leaves an error behind on core contexts.
    }

    _frameSize = rect.size;
    // Until a design size is chosen, the design equals the frame, which gives scale 1 on both
    // axes.
    _requestedDesignSize = rect.size;
    updateDesignResolutionSize();
    return true;
}

void GLView::setFrameSize(float width, float height)
{
    _frameSize = Size(width, height);
    // In full screen the window keeps covering the display; only the frame and the fit computed
    // from it change.
    if (_window != nullptr && !_fullScreen) {
        SDL_SetWindowSize(_window, std::max(1, static_cast<int>(std::lround(width * _frameZoomFactor))),
                          std::max(1, static_cast<int>(std::lround(height * _frameZoomFactor))));
    }
    updateDesignResolutionSize();
}

void GLView::setFrameZoomFactor(float zoomFactor)
{
    if (zoomFactor <= 0.0f) {
        return;
    }
    _frameZoomFactor = zoomFactor;
    // The frame stays the same in its own units, so going through setFrameSize resizes the window
    // to frame times the new zoom.
    setFrameSize(_frameSize.width, _frameSize.height);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    _requestedDesignSize = Size(width, height);
    _resolutionPolicy = policy;
    updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize()
{
    // Always computed from the size that was asked for, not from the last result. FIXED_HEIGHT and
    // FIXED_WIDTH overwrite one side of _designResolutionSize, and feeding that back would make it
    // drift with every resize.
    const Size& design = _requestedDesignSize;
    const Size& frame = _frameSize;
    _designResolutionSize = design;
    // Without a usable design or frame the divisions below would be by zero, so neutral values are
    // stored instead.
    if (design.width <= 0.0f || design.height <= 0.0f || frame.width <= 0.0f || frame.height <= 0.0f) {
        _scaleX = _scaleY = 1.0f;
        _visibleSize = design;
        _visibleOrigin = Vec2::ZERO;
        _viewPortRect = Rect(0.0f, 0.0f, frame.width, frame.height);
        return;
    }
    double scaleX = static_cast<double>(frame.width) / design.width;
    double scaleY = static_cast<double>(frame.height) / design.height;
    switch (_resolutionPolicy) {
    case ResolutionPolicy::EXACT_FIT:
        break;
    case ResolutionPolicy::NO_BORDER:
        // The larger scale leaves no gap. A 960 by 640 design in a 1280 by 720 frame has scales
        // 1.333 and 1.125; with 1.333 the area becomes 1280 by 853.3, its viewport starts at y =
        // -66.7, and the visible part is 960 by 540 from y = 50.
        scaleX = scaleY = std::max(scaleX, scaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        scaleX = scaleY;
        // Rounded up so that the scaled design still covers the frame: height 640 in a 1280 by 720
        // frame gives 1137.8, stored as 1138, which at scale 1.125 is 1280.25 wide. The visible
        // size below keeps the unrounded width.
        _designResolutionSize.width =
            static_cast<float>(std::ceil(static_cast<double>(frame.width) * design.height / frame.height));
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        scaleY = scaleX;
        _designResolutionSize.height =
            static_cast<float>(std::ceil(static_cast<double>(frame.height) * design.width / frame.width));
        break;
    }
    _scaleX = static_cast<float>(scaleX);
    _scaleY = static_cast<float>(scaleY);

    // The design area, scaled, centred in the frame.
    double viewWidth = _designResolutionSize.width * scaleX;
    double viewHeight = _designResolutionSize.height * scaleY;
    _viewPortRect =
        Rect(static_cast<float>((frame.width - viewWidth) / 2), static_cast<float>((frame.height - viewHeight) / 2),
             static_cast<float>(viewWidth), static_cast<float>(viewHeight));

    if (_resolutionPolicy == ResolutionPolicy::EXACT_FIT) {
        _visibleSize = _designResolutionSize;
        _visibleOrigin = Vec2::ZERO;
    } else {
        _visibleSize = Size(static_cast<float>(frame.width / scaleX), static_cast<float>(frame.height / scaleY));
        _visibleOrigin = Vec2((_designResolutionSize.width - _visibleSize.width) / 2,
                              (_designResolutionSize.height - _visibleSize.height) / 2);
    }
}

// Converts frame units to drawable pixels by zoom times pixels per window unit; a window 1280 wide
// with a 2560 pixel drawable doubles the values. The width's ratio serves both axes. No vertical
// flip is needed, because the viewport is centred and its margin is the same from the top and the
// bottom.
Rect GLView::getViewPortInPixels() const
{
    float pixelScale = _frameZoomFactor;
    if (_window != nullptr) {
        int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
        SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(_window, &drawableWidth, &drawableHeight);
        if (windowWidth > 0 && drawableWidth > 0) {
            pixelScale *= static_cast<float>(drawableWidth) / windowWidth;
        }
    }
    return Rect(_viewPortRect.origin.x * pixelScale, _viewPortRect.origin.y * pixelScale,
                _viewPortRect.size.width * pixelScale, _viewPortRect.size.height * pixelScale);
}

void GLView::setWindowTitle(const std::string& utf8Title)
{
    if (_window != nullptr) {
        SDL_SetWindowTitle(_window, windowTitle(utf8Title).c_str());
    }
}

bool GLView::setWindowIcon(const std::string& icoPath)
{
    IconImage icon;
    if (_window == nullptr || !icon.initWithFile(icoPath)) {
        return false;
    }
    // The surface borrows the icon's pixels instead of copying them, so icon has to outlive it.
    // The row length is four bytes per pixel, 128 for a picture 32 wide. SDL_SetWindowIcon makes
    // its own copy, so the surface can be freed right after.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.getPixels().data()), icon.getWidth(),
                                           icon.getHeight(), 32, icon.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
    return true;
}

Rect GLView::getDisplayBounds() const
{
    int display = _window != nullptr ? SDL_GetWindowDisplayIndex(_window) : 0;
    SDL_Rect bounds;
    // The index is negative when SDL cannot tell the window's display; that and a failed query
    // both give the zero rectangle.
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
        return Rect::ZERO;
    }
    return Rect(static_cast<float>(bounds.x), static_cast<float>(bounds.y), static_cast<float>(bounds.w),
                static_cast<float>(bounds.h));
}

void GLView::setWindowPosition(int x, int y)
{
    if (_window != nullptr) {
        SDL_SetWindowPosition(_window, x, y);
    }
}

Vec2 GLView::getWindowPosition() const
{
    int x = 0, y = 0;
    if (_window != nullptr) {
        SDL_GetWindowPosition(_window, &x, &y);
    }
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

Size GLView::getWindowSize() const
{
    int width = 0, height = 0;
    if (_window != nullptr) {
        SDL_GetWindowSize(_window, &width, &height);
    }
    return Size(static_cast<float>(width), static_cast<float>(height));
}

void GLView::setFullScreen(bool fullScreen)
{
    if (_window == nullptr || fullScreen == _fullScreen) {
        return;
    }
    // Set before the branches, because setFrameSize resizes the window only while this flag is
    // off; on the way back it would otherwise leave the window at the display's size.
    _fullScreen = fullScreen;
    if (fullScreen) {
        // A borderless window over the whole display, placed by the program
        // itself: it needs no window manager. The frame is the caller's to
        // set (the display's size); it is the window's again when it comes
        // back.
        const Rect display = getDisplayBounds();
        SDL_SetWindowBordered(_window, SDL_FALSE);
        SDL_SetWindowPosition(_window, static_cast<int>(display.origin.x), static_cast<int>(display.origin.y));
        SDL_SetWindowSize(_window, std::max(1, static_cast<int>(display.size.width)),
                          std::max(1, static_cast<int>(display.size.height)));
    } else {
        SDL_SetWindowBordered(_window, SDL_TRUE);
        setFrameSize(_frameSize.width, _frameSize.height);
    }
}

void GLView::makeCurrent()
{
    if (_window != nullptr) {
        SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    }
}

void GLView::swapBuffers()
{
    if (_window == nullptr) {
        return;
    }
    // A frame still pending was drawn over: it is this one now.
    _presentPending = false;
    // The very first frame skips this branch, so the window already has a picture when it is
    // shown. glFlush hands the queued commands over without waiting for them, which lets the
    // renderer work until presentPending swaps.
    if (_presentLater && _shown) {
        glFlush();
        _presentPending = true;
        return;
    }
    present();
    if (!_shown) {
        _shown = true;
        SDL_ShowWindow(_window);
    }
}

void GLView::presentPending()
{
    if (!_presentPending) {
        return;
    }
    _presentPending = false;
    if (_window != nullptr) {
        present();
    }
}

void GLView::present()
{
    // The steady clock cannot jump when the system time is changed. The time adds up over frames
    // until takePresentSeconds collects it and starts again from zero.
    const auto start = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(_window);
    _presentSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double GLView::takePresentSeconds()
{
    const double seconds = _presentSeconds;
    _presentSeconds = 0.0;
    return seconds;
}

void GLView::setPresentLater(bool later)
{
    if (!later) {
        // The waiting frame is shown before the mode changes; the next swapBuffers would clear the
        // pending flag and it would never appear on its own.
        presentPending();
    }
    _presentLater = later;
}

void GLView::pollEvents()
{
    if (_window == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            _shouldClose = true;
            break;
        case SDL_WINDOWEVENT:
            // Events of another window in the same process must not resize, minimise or close this
            // view.
            if (event.window.windowID == SDL_GetWindowID(_window)) {
                handleWindowEvent(event);
            }
            break;
        case SDL_KEYDOWN:
            // One press per physical press.
            if (event.key.repeat == 0) {
                handleInputEvent(event);
            }
            break;
        default:
            handleInputEvent(event);
            break;
        }
    }
}

bool GLView::closeRequestPending()
{
    if (_window == nullptr || _shouldClose) {
        return _shouldClose;
    }
    // SDL_PeepEvents only looks at the queue, so the system's events have to be gathered first.
    // SDL requires this on the thread that started the video.
    SDL_PumpEvents();
    SDL_Event events[64];
    if (SDL_PeepEvents(events, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) {
        _shouldClose = true;
        return true;
    }
    // Peeking leaves the events queued for pollEvents. Up to 64 window events are looked at per
    // call, and a negative count on failure simply skips the loop.
    const int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE && events[i].window.windowID == SDL_GetWindowID(_window)) {
            _shouldClose = true;
        }
    }
    return _shouldClose;
}

void GLView::handleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        _shouldClose = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // The flag pairs the two notices: the application hears of the background once per
        // minimising, and of the foreground only after that. Maximised counts as a return too,
        // since a minimised window can come back in that state.
        if (!_minimized) {
            _minimized = true;
            if (Application* app = Application::getInstance()) {
                app->applicationDidEnterBackground();
            }
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (_minimized) {
            _minimized = false;
            if (Application* app = Application::getInstance()) {
                app->applicationWillEnterForeground();
            }
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (event.window.data1 > 0 && event.window.data2 > 0) {
            // Runs for resizes by the user and by the program alike. The event carries window
            // units, so the zoom is divided out: 1600 by 1200 at zoom 2 is a frame of 800 by 600.
            _frameSize = Size(event.window.data1 / _frameZoomFactor, event.window.data2 / _frameZoomFactor);
            updateDesignResolutionSize();
        }
        break;
    default:
        break;
    }
}

void GLView::handleInputEvent(const SDL_Event& event)
{
    // One translator for all views, made at the first input event and kept until the program ends,
    // so whatever it holds carries over from one event to the next.
    static SDLInput input;
    input.handleEvent(event, *this, *Director::getInstance()->getEventDispatcher());
}

} // namespace engine
