#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Node.h"
#include "engine/scene/Viewport.h"

#include <cstdint>

namespace engine {

class AABB;

// Which cameras draw a node: a camera draws the nodes whose camera mask
// shares a bit with its flag.
enum class CameraFlag : unsigned short {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

// A point of view of a scene: its projection, its view (the inverse of its
// place in the world) and the flag that picks the nodes it draws. A scene
// draws once per camera, in rising depth order.
//
// The default camera (`create`) is orthographic over the director's window
// size, origin at the bottom left, and follows that size when it changes.
class Camera : public Node {
public:
    enum class Type {
        PERSPECTIVE = 1,
        ORTHOGRAPHIC = 2,
    };

    // The default camera, autoreleased.
    static Camera* create();
    // An orthographic camera over the box between the planes (off-centre
    // when left ≠ −right or bottom ≠ −top), autoreleased.
    static Camera* createOrthographic(float left, float right, float bottom, float top, float nearPlane,
                                      float farPlane);
    // An orthographic camera over a `width` × `height` box centred on its axis, autoreleased.
    static Camera* createOrthographic(float width, float height, float nearPlane, float farPlane);
    // A perspective camera: vertical field of view in degrees, autoreleased.
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);

    // Make the camera orthographic or perspective (it no longer follows the window size).
    bool initOrthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);

    Camera();
    ~Camera() override;

    Type getType() const { return _type; }
    CameraFlag getCameraFlag() const { return _cameraFlag; }
    void setCameraFlag(CameraFlag flag) { _cameraFlag = flag; }
    // Cameras of a scene draw in rising depth order, then in the order they entered.
    void setDepth(int8_t depth);
    int8_t getDepth() const { return _depth; }

    const Mat4& getProjectionMatrix() const;
    // Any projection (the camera no longer follows the window size; its type stays).
    void setProjectionMatrix(const Mat4& projection);
    // The inverse of the camera's node-to-world transform.
    Mat4 getViewMatrix() const;
    Mat4 getViewProjectionMatrix() const;

    // Window points are in design units with the origin at the bottom left (as the director's
    // window size), depth 0 on the near plane and 1 on the far plane.
    // The window point of a world point (its depth dropped).
    Vec2 project(const Vec3& worldPoint) const;
    // The same over a window of the given size.
    void project(const Size& windowSize, const Vec3* worldPoint, Vec2* windowPoint) const;
    // The world point of a window point with its depth.
    Vec3 unproject(const Vec3& windowPoint) const;
    // The same over a window of the given size.
    void unproject(const Size& windowSize, const Vec3* windowPoint, Vec3* worldPoint) const;
    // Whether the box lies at least partly in the camera's view volume (a box just outside a corner
    // of the volume may count as visible; an empty box never does).
    bool isVisibleInFrustum(const AABB& box) const;
    // How far ahead of the camera the origin of the transform lies, along its view direction (larger
    // is further; negative behind the camera).
    float getDepthInView(const Mat4& transform) const;

    // Sets the viewport and anything else the camera needs before its scene draws.
    virtual void apply();

    void onEnter() override;
    void onExit() override;

    // The camera whose pass of the scene is being drawn, or null between passes.
    static Camera* getVisitingCamera() { return s_visitingCamera; }
    static void setVisitingCamera(Camera* camera) { s_visitingCamera = camera; }
    // The viewport of the design area in the window (set by the director every frame).
    static const Viewport& getDefaultViewport() { return s_defaultViewport; }
    static void setDefaultViewport(const Viewport& viewport) { s_defaultViewport = viewport; }
    // Sets OpenGL's viewport to the default one (after drawing into a target of another size).
    static void restoreDefaultViewport();

protected:
    bool initDefault();

    Type _type = Type::ORTHOGRAPHIC;
    CameraFlag _cameraFlag = CameraFlag::DEFAULT;
    int8_t _depth = -1;
    mutable Mat4 _projection;
    // The default camera refits its projection whenever the window size changes.
    bool _followsWinSize = false;
    mutable Size _fittedWinSize;
    Scene* _scene = nullptr;

private:
    static Camera* s_visitingCamera;
    static Viewport s_defaultViewport;
};

} // namespace engine
