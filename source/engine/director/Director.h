#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <chrono>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

enum class MATRIX_STACK_TYPE {
    MATRIX_STACK_MODELVIEW,
    MATRIX_STACK_PROJECTION,
    MATRIX_STACK_TEXTURE,
};

// Drives the engine: owns the scheduler and the renderer, holds the window
// view and the running scene, and runs one frame per `mainLoop`: start the
// pending scene, update the scheduler, clear, draw the running scene through
// its cameras, present, drain the autorelease pool.
class Director {
public:
    // The one director, made on first use and kept for the life of the process.
    static Director* getInstance();

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _openGLView; }

    // Seconds between frames; the application loop sleeps to keep it (no vsync).
    void setAnimationInterval(float interval) { _animationInterval = interval; }
    float getAnimationInterval() const { return _animationInterval; }
    // Stopped, frames neither update nor draw (the loop still handles events).
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return !_invalid; }

    // Both take effect at the start of the next frame: the running scene (if
    // any) exits and is released, the new one enters.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    // The design size under the resolution policy.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    // Every stack back to one identity matrix.
    void resetMatrixStack();

    Scheduler* getScheduler() const { return _scheduler; }
    Renderer* getRenderer() const { return _renderer; }
    // Where input events go.
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    // Steps the nodes' actions once per frame, from the scheduler (before every other callback).
    ActionManager* getActionManager() const { return _actionManager; }

    // Seconds since the previous frame (0 on the first frame after starting).
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }

    // One frame of the application loop: draws and presents it, then drains
    // the autorelease pool; after `end`, purges the director instead. Once
    // the application is asked to stop or its window to close
    // (Application::endRequested) nothing more is drawn or presented: the
    // loop ends after this frame, and a large scene's drawing would hold the
    // end back.
    void mainLoop();
    // Starts the pending scene, updates and draws the frame without presenting it
    // (updates it only, once the application is asked to stop or to close).
    void drawScene();
    // Ends at the next frame: the running scene exits, the scheduler is
    // emptied and the window view is released, which ends the application loop.
    void end() { _purgeDirectorInNextLoop = true; }

private:
    Director();
    ~Director() = delete;

    void calculateDeltaTime();
    void scheduleActionManager();
    void releaseGraphicsCaches();
    void setNextScene();
    void purgeDirector();
    std::vector<Mat4>& stack(MATRIX_STACK_TYPE type);

    GLView* _openGLView = nullptr;
    Scheduler* _scheduler = nullptr;
    Renderer* _renderer = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    ActionManager* _actionManager = nullptr;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    float _animationInterval = 1.0f / 60.0f;
    bool _invalid = false;
    bool _purgeDirectorInNextLoop = false;
    bool _nextDeltaTimeZero = true;
    float _deltaTime = 0.0f;
    unsigned int _totalFrames = 0;
    std::chrono::steady_clock::time_point _lastUpdate;
    std::vector<Mat4> _modelViewStack;
    std::vector<Mat4> _projectionStack;
    std::vector<Mat4> _textureStack;
};

} // namespace engine
