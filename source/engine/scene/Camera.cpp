/*
 * Turns a node's place in the scene into view and projection matrices, and uses them to map points
 * between world and window, to cull boxes and to measure depth. The projection is either fixed by
 * an init call or setProjectionMatrix, or refitted to the director's window size when it is read;
 * the view is worked out from the node's transform at each call. Between onEnter and onExit the
 * camera is registered with its scene, which it tells when its depth changes. The visiting camera
 * and the default viewport are static, so all cameras share them.
 */
#include "engine/scene/Camera.h"

#include "engine/director/Director.h"
#include "engine/math/AABB.h"
#include "engine/math/Frustum.h"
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

Camera* Camera::createOrthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    return initAndAutorelease(new Camera(), [&](Camera* object) {
        return object->initOrthographic(left, right, bottom, top, nearPlane, farPlane);
    });
}

Camera* Camera::createOrthographic(float width, float height, float nearPlane, float farPlane)
{
    // Half the size lies on each side of the axis: 960 by 640 gives -480 to 480 across and -320 to
    // 320 up.
    return createOrthographic(-width / 2.0f, width / 2.0f, -height / 2.0f, height / 2.0f, nearPlane, farPlane);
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
    // The static pointer holds no reference, so a camera destroyed during its own pass must not
    // stay behind in it.
    if (s_visitingCamera == this) {
        s_visitingCamera = nullptr;
    }
}

bool Camera::initDefault()
{
    _type = Type::ORTHOGRAPHIC;
    _followsWinSize = true;
    // A size no real window has, so the first getProjectionMatrix call finds a difference and
    // builds the matrix.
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
        // The scene keeps its cameras in depth order; the flag asks it to sort them again. Outside
        // a scene there is no order to refresh.
        _scene->_cameraOrderDirty = true;
    }
}

const Mat4& Camera::getProjectionMatrix() const
{
    if (_followsWinSize) {
        Size winSize = Director::getInstance()->getWinSize();
        // The matrix is rebuilt only when the size differs from the one it was last fitted to. The
        // cached fields are mutable so that this const getter can refresh them.
        if (winSize != _fittedWinSize) {
            _fittedWinSize = winSize;
            Mat4::createOrthographicOffCenter(0.0f, winSize.width, 0.0f, winSize.height, -1024.0f, 1024.0f,
                                              &_projection);
        }
    }
    return _projection;
}

void Camera::setProjectionMatrix(const Mat4& projection)
{
    _followsWinSize = false;
    _projection = projection;
}

Mat4 Camera::getViewMatrix() const
{
    // A camera that moves right makes the world appear to move left, hence the inverse.
    return getNodeToWorldTransform().getInversed();
}

Mat4 Camera::getViewProjectionMatrix() const
{
    return getProjectionMatrix() * getViewMatrix();
}

Vec2 Camera::project(const Vec3& worldPoint) const
{
    Vec2 windowPoint;
    project(Director::getInstance()->getWinSize(), &worldPoint, &windowPoint);
    return windowPoint;
}

void Camera::project(const Size& windowSize, const Vec3* worldPoint, Vec2* windowPoint) const
{
    Vec4 clip = getViewProjectionMatrix() * Vec4(worldPoint->x, worldPoint->y, worldPoint->z, 1.0f);
    // The perspective divide. A point with w of 0 has no finite image, so its coordinates are left
    // undivided.
    if (clip.w != 0.0f) {
        clip /= clip.w;
    }
    // Maps -1..1 to 0..width: on a window 960 wide, x = 0 lands at 480 and x = 1 at 960.
    windowPoint->x = (clip.x + 1.0f) * 0.5f * windowSize.width;
    windowPoint->y = (clip.y + 1.0f) * 0.5f * windowSize.height;
}

Vec3 Camera::unproject(const Vec3& windowPoint) const
{
    Vec3 worldPoint;
    unproject(Director::getInstance()->getWinSize(), &windowPoint, &worldPoint);
    return worldPoint;
}

void Camera::unproject(const Size& windowSize, const Vec3* windowPoint, Vec3* worldPoint) const
{
    // A window without width or height would divide by zero, so 1 stands in for that side.
    const float width = windowSize.width != 0.0f ? windowSize.width : 1.0f;
    const float height = windowSize.height != 0.0f ? windowSize.height : 1.0f;
    // Undoes the mapping in project: 480 of 960 becomes 0, and depth 0..1 becomes -1..1.
    const Vec4 normalised(windowPoint->x / width * 2.0f - 1.0f, windowPoint->y / height * 2.0f - 1.0f,
                          windowPoint->z * 2.0f - 1.0f, 1.0f);
    Vec4 world = getViewProjectionMatrix().getInversed() * normalised;
    if (world.w != 0.0f) {
        world /= world.w;
    }
    worldPoint->set(world.x, world.y, world.z);
}

bool Camera::isVisibleInFrustum(const AABB& box) const
{
    return !Frustum(getViewProjectionMatrix()).isOutOfFrustum(box);
}

float Camera::getDepthInView(const Mat4& transform) const
{
    // The camera looks down its negative z axis, so a point at view z of -10 is 10 ahead.
    return -getViewMatrix().transformPoint(transform.getTranslation()).z;
}

void Camera::restoreDefaultViewport()
{
    if (Director::getInstance()->getRenderer()->isGLReady()) {
        glViewport(s_defaultViewport.x, s_defaultViewport.y, s_defaultViewport.width, s_defaultViewport.height);
    }
}

void Camera::apply()
{
    restoreDefaultViewport();
}

void Camera::onEnter()
{
    Node::onEnter();
    // The scene is kept in a field so that onExit unregisters from the same one that was entered.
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
