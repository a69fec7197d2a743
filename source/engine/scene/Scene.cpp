/*
 * Sets up a root node with a default camera and draws the whole tree once per visible camera.
 * Cameras enter and leave through addCamera and removeCamera, which keep the list free of
 * duplicates and take no reference. The render pass gets them in rising depth from getCameras,
 * which sorts only when _cameraOrderDirty is set.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Camera.h"

#include <algorithm>

namespace engine {

Scene* Scene::create()
{
    return initAndAutorelease(new Scene(), [](Scene* object) { return object->init(); });
}

Scene::Scene()
{
    // Position places the scene's origin, while rotation and scale still pivot on the centre: for
    // an 800 by 600 size, around (400, 300).
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() = default;

bool Scene::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    if (_defaultCamera == nullptr) {
        _defaultCamera = Camera::create();
        if (_defaultCamera == nullptr) {
            return false;
        }
        addChild(_defaultCamera);
    }
    return true;
}

void Scene::removeAllChildrenWithCleanup(bool cleanup)
{
    // Iterates a copy, since removeChild takes entries out of _children.
    std::vector<Node*> children = _children;
    for (Node* child : children) {
        if (child != _defaultCamera) {
            removeChild(child, cleanup);
        }
    }
}

void Scene::addCamera(Camera* camera)
{
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) {
        _cameras.push_back(camera);
        _cameraOrderDirty = true;
    }
}

void Scene::removeCamera(Camera* camera)
{
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), camera), _cameras.end());
}

const std::vector<Camera*>& Scene::getCameras()
{
    if (_cameraOrderDirty) {
        // Stable, so cameras of equal depth keep their order: depths B 1, A 0, C 0 become A, C, B.
        std::stable_sort(_cameras.begin(), _cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->getDepth() < b->getDepth(); });
        _cameraOrderDirty = false;
    }
    return _cameras;
}

void Scene::render(Renderer* renderer)
{
    Director* director = Director::getInstance();
    // A copy: drawing may add or remove cameras; they count from the next frame.
    std::vector<Camera*> cameras = getCameras();
    for (Camera* camera : cameras) {
        if (!camera->isVisible()) {
            continue;
        }
        camera->retain();
        Camera::setVisitingCamera(camera);
        camera->apply();
        // Each camera's picture goes over the previous ones whatever their depth.
        renderer->clearDepth();
        director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, camera->getViewProjectionMatrix());
        visit(renderer, Mat4::IDENTITY, 0);
        // The queue must run before the projection is popped, because raw draws use this camera's
        // matrix when the renderer reaches them.
        renderer->render();
        // A pass may have drawn into a target of its own size.
        Camera::restoreDefaultViewport();
        director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        camera->release();
    }
    Camera::setVisitingCamera(nullptr);
}

} // namespace engine
