/*
 * Runs the engine frame by frame and owns the switch between scenes and windows. Calls such as
 * replaceScene and end only record a request; mainLoop and drawScene carry it out at the start of
 * a later frame, so a callback does not lose the scene it is running in. The view, the running
 * scene and the pending scene are each held by one reference, which moves along with the pointer.
 * The scheduler, renderer, event dispatcher and action manager survive a purge, so the director
 * can be used again with a new view and scene.
 */
#include "engine/director/Director.h"

#include "engine/3d/Animation3DCache.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/action/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

Director* Director::getInstance()
{
    // Never destroyed: nodes may still reach the scheduler during static destruction.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(new Scheduler()), _renderer(new Renderer()), _eventDispatcher(new EventDispatcher()),
      _actionManager(new ActionManager())
{
    // Each stack needs one matrix before its first use, because push, load, multiply and get all
    // work on back(), which is undefined on an empty vector.
    resetMatrixStack();
    scheduleActionManager();
}

// Also called by purgeDirector, because unscheduleAll drops the action manager's entry along with
// the others and actions would stop stepping.
void Director::scheduleActionManager()
{
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
}

void Director::releaseGraphicsCaches()
{
    // Everything that holds OpenGL objects of the window's context, while it is current.
    SpriteFrameCache::destroyInstance();
    BMFontConfiguration::removeCachedConfigurations();
    GLProgramState::destroySharedStates();
    Animation3DCache::destroyInstance();
    Sprite3DCache::destroyInstance();
    GLProgramCache::destroyInstance();
    TextureCache::destroyInstance();
}

void Director::setOpenGLView(GLView* view)
{
    if (view == _openGLView) {
        return;
    }
    if (view != nullptr) {
        view->retain();
    }
    if (_openGLView != nullptr) {
        // The old context has to be current while its objects are deleted, and the view that owns
        // it is released only after that.
        _openGLView->makeCurrent();
        releaseGraphicsCaches();
        _renderer->releaseGLObjects();
        _openGLView->release();
    }
    _openGLView = view;
    if (view != nullptr && view->isOpenGLReady()) {
        view->makeCurrent();
        _renderer->initGLObjects();
    }
    // Time spent changing windows is not passed to the scheduler as one long step.
    _nextDeltaTimeZero = true;
}

void Director::startAnimation()
{
    _invalid = false;
    _nextDeltaTimeZero = true;
}

void Director::stopAnimation()
{
    _invalid = true;
}

void Director::runWithScene(Scene* scene)
{
    replaceScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene)
{
    if (scene == nullptr || scene == _nextScene) {
        return;
    }
    // This reference passes to _runningScene in setNextScene. A second call before the next frame
    // releases the scene it displaces, which then never enters.
    scene->retain();
    if (_nextScene != nullptr) {
        _nextScene->release();
    }
    _nextScene = scene;
}

Size Director::getWinSize() const
{
    return _openGLView != nullptr ? _openGLView->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getVisibleSize() const
{
    return _openGLView != nullptr ? _openGLView->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const
{
    return _openGLView != nullptr ? _openGLView->getVisibleOrigin() : Vec2::ZERO;
}

std::vector<Mat4>& Director::stack(MATRIX_STACK_TYPE type)
{
    switch (type) {
    case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION:
        return _projectionStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE:
        return _textureStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW:
    default:
        return _modelViewStack;
    }
}

void Director::pushMatrix(MATRIX_STACK_TYPE type)
{
    auto& s = stack(type);
    // Copies the top, so later multiplications build on the current matrix and popMatrix brings it
    // back. push_back accepts an element of its own vector even when it has to reallocate.
    s.push_back(s.back());
}

void Director::popMatrix(MATRIX_STACK_TYPE type)
{
    // The bottom matrix stays: an unbalanced pop cannot empty the stack.
    auto& s = stack(type);
    if (s.size() > 1) {
        s.pop_back();
    }
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type)
{
    stack(type).back() = Mat4::IDENTITY;
}

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat)
{
    stack(type).back() = mat;
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat)
{
    auto& top = stack(type).back();
    // The new matrix goes on the right: with A on top, multiplying by B leaves A * B.
    top = top * mat;
}

const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const
{
    // stack() only selects a member and the result is returned as const, so nothing is modified
    // through the cast.
    return const_cast<Director*>(this)->stack(type).back();
}

void Director::resetMatrixStack()
{
    for (auto* s : {&_modelViewStack, &_projectionStack, &_textureStack}) {
        s->assign(1, Mat4::IDENTITY);
    }
}

void Director::calculateDeltaTime()
{
    auto now = std::chrono::steady_clock::now();
    // After a start or a view change the gap since _lastUpdate is dropped; on the very first frame
    // _lastUpdate holds no measured time at all.
    if (_nextDeltaTimeZero) {
        _deltaTime = 0.0f;
        _nextDeltaTimeZero = false;
    } else {
        _deltaTime = std::chrono::duration<float>(now - _lastUpdate).count();
        if (_deltaTime < 0.0f) {
            _deltaTime = 0.0f;
        }
    }
    _lastUpdate = now;
}

void Director::setNextScene()
{
    Scene* previous = _runningScene;
    Scene* next = _nextScene;
    // Cleared before the callbacks run, so a replaceScene made while one scene exits or the other
    // enters stays pending for the next frame.
    _nextScene = nullptr;
    if (previous != nullptr) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        previous->cleanup();
    }
    _runningScene = next;
    if (previous != nullptr) {
        // Released only when _runningScene has moved on, so code run by the scene's destructor
        // does not get the dying scene from getRunningScene.
        previous->release();
    }
    if (next != nullptr) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::drawScene()
{
    if (_nextScene != nullptr) {
        setNextScene();
    }
    calculateDeltaTime();
    experimental::AudioEngine::update();
    _scheduler->update(_deltaTime);

    if (_openGLView != nullptr && _openGLView->isOpenGLReady() && !Application::endRequested()) {
        // The frame before, left pending while this one's update ran.
        _openGLView->presentPending();
        Rect viewport = _openGLView->getViewPortInPixels();
        Camera::setDefaultViewport(Viewport{static_cast<int>(viewport.origin.x), static_cast<int>(viewport.origin.y),
                                            static_cast<int>(viewport.size.width),
                                            static_cast<int>(viewport.size.height)});
        _renderer->clear();
        if (_runningScene != nullptr) {
            _runningScene->render(_renderer);
        }
    }
    // Counts frames that were updated, including those that drew nothing for want of a ready view.
    ++_totalFrames;
}

void Director::mainLoop()
{
    // Tested before _invalid, so end() also takes effect while the animation is stopped.
    if (_purgeDirectorInNextLoop) {
        purgeDirector();
    } else if (!_invalid) {
        drawScene();
        if (_openGLView != nullptr && !Application::endRequested()) {
            _openGLView->swapBuffers();
        }
    }
    // Drained last and on every path, so objects autoreleased during the frame last until it has
    // been drawn, and a stopped director still empties the pool.
    AutoreleasePool::getCurrent()->clear();
}

void Director::purgeDirector()
{
    _purgeDirectorInNextLoop = false;
    // Commands queued since the last frame (a render texture begun outside
    // a visit) point into nodes released below and would run in the next
    // window's first frame.
    _renderer->discardQueued();
    if (_runningScene != nullptr) {
        Scene* scene = _runningScene;
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
        // Cleared before the release, for the same reason as in setNextScene.
        _runningScene = nullptr;
        scene->release();
    }
    if (_nextScene != nullptr) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    scheduleActionManager();
    if (_openGLView != nullptr) {
        GLView* view = _openGLView;
        // Asked to close while the director still holds its reference; setOpenGLView(nullptr) then
        // frees the graphics objects and gives that reference up.
        view->requestClose();
        setOpenGLView(nullptr);
    }
    resetMatrixStack();
    _invalid = false;
    _nextDeltaTimeZero = true;
    _totalFrames = 0;
}

} // namespace engine
