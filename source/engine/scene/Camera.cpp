#include "engine/scene/Camera.h"

#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"

#include <GL/glew.h>

namespace engine {

Camera* Camera::s_visitingCamera = nullptr;
Viewport Camera::s_defaultViewport;

Camera* Camera::create()
{
    return initAndAutorelease(new Camera(), [](Camera* object) { return object->initDefault(); });
}

Camera* Camera::createOrthographic(float left, float right, float bottom, float top, float nearPlane,
                                   float farPlane)
{
    return initAndAutorelease(new Camera(), [&](Camera* object) {
        return object->initOrthographic(left, right, bottom, top, nearPlane, farPlane);
    });
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane)
{
    return initAndAutorelease(new Camera(), [&](Camera* object) {
        return object->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane);
    });
}

Camera::Camera() = default;

Camera::~Camera()
{
    if (s_visitingCamera == this) {
        s_visitingCamera = nullptr;
    }
}

bool Camera::initDefault()
{
    _type = Type::ORTHOGRAPHIC;
    _followsWinSize = true;
    _fittedWinSize = Size(-1.0f, -1.0f);
    return true;
}

bool Camera::initOrthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    _type = Type::ORTHOGRAPHIC;
    _followsWinSize = false;
    Mat4::createOrthographicOffCenter(left, right, bottom, top, nearPlane, farPlane, &_projection);
    return true;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane)
{
    _type = Type::PERSPECTIVE;
    _followsWinSize = false;
    Mat4::createPerspective(fieldOfView, aspectRatio, nearPlane, farPlane, &_projection);
    return true;
}

void Camera::setDepth(int8_t depth)
{
    if (_depth == depth) {
        return;
    }
    _depth = depth;
    if (_scene != nullptr) {
        _scene->_cameraOrderDirty = true;
    }
}

const Mat4& Camera::getProjectionMatrix() const
{
    if (_followsWinSize) {
        Size winSize = Director::getInstance()->getWinSize();
        if (winSize != _fittedWinSize) {
            _fittedWinSize = winSize;
            Mat4::createOrthographicOffCenter(0.0f, winSize.width, 0.0f, winSize.height, -1024.0f, 1024.0f,
                                              &_projection);
        }
    }
    return _projection;
}

Mat4 Camera::getViewMatrix() const
{
    return getNodeToWorldTransform().getInversed();
}

Mat4 Camera::getViewProjectionMatrix() const
{
    return getProjectionMatrix() * getViewMatrix();
}

void Camera::apply()
{
    if (Director::getInstance()->getRenderer()->isGLReady()) {
        glViewport(s_defaultViewport.x, s_defaultViewport.y, s_defaultViewport.width, s_defaultViewport.height);
    }
}

void Camera::onEnter()
{
    Node::onEnter();
    _scene = getScene();
    if (_scene != nullptr) {
        _scene->addCamera(this);
    }
}

void Camera::onExit()
{
    if (_scene != nullptr) {
        _scene->removeCamera(this);
        _scene = nullptr;
    }
    Node::onExit();
}

} // namespace engine
