#pragma once

#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "scene3d/entities/VxEntityCc.h"

#include <cstdint>
#include <memory>
#include <string>

class VxModelCamera;
class VxScenePath;

namespace engine {
class Camera;
}

// The entity of a camera model: an engine camera that draws the scene (flag
// 2), with the model's perspective or orthographic projection, following the
// scene path or the characters with smoothing, dead zones and look-ahead, and
// moved by scripts through overrides.
//
// Three nodes deep: this node (moved by the follow, displaced by the script
// overrides through its additional transform), a rig node below it (the
// model's position, rotation, scale and keyframes) and the engine camera
// below the rig (at its origin, unturned).
//
// A projection that would be empty or not finite (a window side of 0, an
// orthographic scale of 0, near = far, a field of view outside 0 to 180) is
// not applied: the previous one stays, and the first such refusal is logged.
// A follow or override result that is not finite is not applied either.
//
// Without a scene (the interface screens' camera) only the overrides and the
// keyframes apply.
class VxEntityCameraCc : public VxEntityCc {
public:
    // The projection modes.
    static constexpr std::int32_t kPerspective = 0;
    static constexpr std::int32_t kOrthogonal = 1;
    static constexpr std::int32_t kCustom = 2;

    // Not autoreleased (one reference for the caller). A model that is not a
    // camera model gives the values of a new camera model.
    VxEntityCameraCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    ~VxEntityCameraCc() override;

    // The entity table's creator and engine-camera getter.
    static VxEntityCc* create(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene);
    static engine::Camera* engineCameraOf(const VxEntityCc* entity);

    engine::Camera* camera() const { return camera_; }
    engine::Node* rigNode() const { return rigNode_; }

    // Script overrides: stored, applied at the next update (the last call
    // of a frame wins). The getters answer the stored overrides; the node's
    // own place set by the follow is engine::Node's.
    void setPosition3D(const engine::Vec3& position) override;
    engine::Vec3 getPosition3D() const override { return positionOverride_; }
    void setRotation3D(const engine::Vec3& degrees) override;
    engine::Vec3 getRotation3D() const override { return rotationOverride_; }
    void setRotationQuat(const engine::Quaternion& rotation) override;

    // Overrides, keyframes, then (in a scene) the rotation and position
    // follow.
    void update(float dt) override;
    // The model's transform goes to the rig node; the lens settings store
    // and apply; anything else is ignored.
    void attributeChanged(VxBaseAttribute* attribute, VxAttributeChange change) override;

    // Sets the engine camera's projection for the mode (a custom matrix is
    // left alone) over the window's size in pixels. False when the volume
    // would be empty or not finite: the projection then stays as it was.
    bool applyProjection();
    // "kPerspective", "kOrthogonal" or "kCustom".
    std::string projection() const;
    std::int32_t projectionMode() const { return projectionMode_; }
    // "kOrthogonal" selects the orthographic mode, any other text the
    // perspective one; then applies.
    void setProjection(const std::string& mode);
    // The custom mode with the given matrix.
    void setProjectionMatrix(const engine::Mat4& matrix);
    // The lens: each stores; the field of view applies in perspective only,
    // the scale in orthographic only, the planes in both.
    void setFieldOfView(float degrees);
    void setOrthoScale(float scale);
    void setNearPlane(float distance);
    void setFarPlane(float distance);
    float fieldOfView() const { return fieldOfView_; }
    float orthoScale() const { return orthoScale_; }
    float nearPlane() const { return nearPlane_; }
    float farPlane() const { return farPlane_; }

    // What the camera follows: 0 nothing, -1 the scene path, -2 the
    // characters (-3 for the rotation; -2 there is the path kept
    // horizontal), or the id of the asset model whose characters it follows.
    std::int32_t positionFollow() const { return positionFollow_; }
    std::int32_t rotationFollow() const { return rotationFollow_; }
    // "None" 0, "Game Path" -1, "Character" -2; other texts change nothing.
    void setPositionFollow(const std::string& follow);
    void setRotationFollowSmooth(float factor) { rotationFollowSmooth_ = factor; }
    float rotationFollowSmooth() const { return rotationFollowSmooth_; }
    // Per-axis blend factor (1 jumps, 0 stays), offset and dead zone (node
    // units) of the position follow.
    const engine::Vec3& followForce() const { return followForce_; }
    const engine::Vec3& followOffset() const { return followOffset_; }
    const engine::Vec3& followThreshold() const { return followThreshold_; }
    void setFollowForce(const engine::Vec3& force) { followForce_ = force; }
    void setFollowOffset(const engine::Vec3& offset) { followOffset_ = offset; }
    void setFollowThreshold(const engine::Vec3& threshold) { followThreshold_ = threshold; }
    // Places this node itself (node units), as the follow does.
    void setWorldPosition(const engine::Vec3& position);

    // Window points: with flipY the point is measured from the window's
    // bottom (as touches are), otherwise from its top. Window size and units
    // are the director's.
    // The ray from the near to the far plane through the window point.
    engine::Ray screenRay(const engine::Vec2& point, bool flipY) const;
    // The world point (model units) at the depth (0 near, 1 far).
    engine::Vec3 screenToWorld(const engine::Vec3& point, bool flipY) const;
    // The window point of a world point in model units.
    engine::Vec2 worldToScreen(const engine::Vec3& point, bool flipY) const;
    // (x, y, z, 1) through the inverse view-projection, divided by w unless 0.
    engine::Vec3 unprojectPoint(const engine::Vec3& point) const;
    // The ray from unprojectPoint(x, y, 0) toward unprojectPoint(x, y, 1).
    engine::Ray screenPointRay(const engine::Vec2& point) const;
    engine::Mat4 viewMatrix() const;

private:
    void applyOverrides();
    void playKeyframes(float dt);
    void followRotation();
    // The rotation of the path follow (-1, -2 level): the anchor's, or the
    // path's "Rotation Advance" ahead, leaning by "Leaning Factor" into the
    // turn measured kLeaningLookAhead ahead when not advancing.
    engine::Quaternion pathRotation(const VxScenePath& path) const;
    static constexpr float kLeaningLookAhead = 600.0f;
    void followPosition();
    void placeRig(const engine::Vec3& position, const engine::Vec3& rotation, const engine::Vec3& scale);
    // Whether the character follows under the follow value (-2, -3: all).
    static bool follows(const VxEntityCc* character, std::int32_t follow);
    void refuseProjection(const char* why);

    std::int32_t projectionMode_ = kOrthogonal;
    engine::Node* rigNode_ = nullptr;
    engine::Camera* camera_ = nullptr;
    std::int32_t positionFollow_ = 0;
    std::int32_t rotationFollow_ = 0;
    float rotationFollowSmooth_ = 0.03f;
    float fieldOfView_ = 60.0f;
    float orthoScale_ = 1.0f;
    // The clip planes of the model: a near plane of 0 leaves a perspective
    // no depth to tell apart, one beyond the far plane draws nothing; past
    // the attributes' ranges the defaults are used, with one line.
    static constexpr float kDefaultNearPlane = 1.0f;
    static constexpr float kDefaultFarPlane = 4000.0f;
    static constexpr float kMaxNearPlane = 5000.0f;
    static constexpr float kMaxFarPlane = 100000.0f;
    void mendClipPlanes();

    float nearPlane_ = kDefaultNearPlane;
    float farPlane_ = kDefaultFarPlane;
    engine::Vec3 followForce_;
    engine::Vec3 followOffset_;
    engine::Vec3 followThreshold_;
    engine::Vec3 positionOverride_;
    engine::Vec3 rotationOverride_;
    engine::Quaternion rotationQuatOverride_;
    bool overrideDirty_ = true;
    bool refusalLogged_ = false;
    std::shared_ptr<VxModelCamera> cameraModel_;
};
