/*
 * Drives an engine camera from a camera model through three nested nodes: this node carries the
 * follow and the overrides, a rig below it carries the model's own transform, and the camera hangs
 * under the rig. Construction checks the model's values and reports those it replaces by defaults.
 * Each update() applies pending overrides, plays keyframes on the rig and then, given a scene,
 * follows rotation and position. Projection changes are stored and go through applyProjection(),
 * which leaves the camera alone when window or values allow no projection. The methods at the end
 * convert between window points, rays and world points.
 */
#include "scene3d/entities/VxEntityCameraCc.h"

#include "core/VxDataRepair.h"
#include "core/VxLog.h"
#include "core/VxModelCast.h"
#include "core/attributes/VxBaseAttribute.h"
#include "engine/director/Director.h"
#include "engine/math/Vec4.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Camera.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "scene3d/VxMath3D.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/path/VxScenePath.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"
#include "script/VxScriptClassTable.h"
#include "script/VxScriptController.h"

#include <jsapi.h>

#include <cmath>
#include <cstdlib>

namespace {

// The three overloads guard what is written to the node: one NaN or infinite part refuses the
// whole value, so the previous pose stays. A NaN let through would spread into the follow, which
// starts from the last pose.
bool isFinite(const engine::Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isFinite(const engine::Quaternion& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool isFinite(const engine::Mat4& m)
{
    for (float value : m.m) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

// The decimal number at the start of the text; 0 when there is none.
std::int32_t decimalOf(const std::string& text)
{
    // "12 Hero" gives 12, "-2" gives -2 and "None" gives 0.
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// The window's size in pixels; zero without a window.
engine::Size framePixels()
{
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // The zero size makes applyProjection() refuse instead of dividing by a height of 0.
    return view != nullptr ? view->getFrameSize() : engine::Size(0.0f, 0.0f);
}

// The director's window height, against which window points flip.
float windowHeight()
{
    return engine::Director::getInstance()->getWinSize().height;
}

// The follow's new coordinate of one axis: the dead zone first, then the
// blend toward the target.
float followAxis(float position, float goal, float threshold, float force)
{
    // Inside the dead zone the target is the position itself, so the camera rests. With position
    // 0, goal 100, threshold 20 and force 0.5 the target is 80 and the result 40. A force of 1
    // goes straight to the edge of the zone, a force of 0 does not move.
    float target = position;
    if (goal - position > threshold) {
        target = goal - threshold;
    } else if (goal - position < -threshold) {
        target = goal + threshold;
    }
    return (1.0f - force) * position + force * target;
}

// The camera model's value, or its default (with one line) when it is no
// finite number within the bound.
float mendedFollow(float value, float fallback, float bound, const VxModel& model, const char* attribute)
{
    if (VxPhysicsGuard3D::usable(value, bound)) {
        return value;
    }
    VxDataRepair::reportDefault("VxEntityCameraCc", model, attribute);
    return fallback;
}

engine::Vec3 mendedFollow(const engine::Vec3& value, const engine::Vec3& fallback, float bound, const VxModel& model,
                          const char* attribute)
{
    // The vector is kept or replaced as a whole; its parts are not mended one by one.
    if (VxPhysicsGuard3D::usable(value, bound)) {
        return value;
    }
    VxDataRepair::reportDefault("VxEntityCameraCc", model, attribute);
    return fallback;
}

} // namespace

VxEntityCameraCc::VxEntityCameraCc(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
    : VxEntityCc(model, scene), cameraModel_(modelCast<VxModelCamera>(model))
{
    if (!cameraModel_) {
        // With a model of another kind, or none, a blank camera model takes its place, so the rest
        // of the class reads cameraModel_ without null checks.
        cameraModel_ = std::make_shared<VxModelCamera>("");
    }
    // The follow and the overrides move this node; the model's transform
    // (and scale) belongs to the rig.
    engine::Node::setPosition3D(engine::Vec3(0.0f, 0.0f, 0.0f));
    // The base class is named on purpose: this class's own setRotationQuat() would merely store an
    // override for the next update.
    engine::Node::setRotationQuat(engine::Quaternion::IDENTITY);
    setScaleX(1.0f);
    setScaleY(1.0f);
    setScaleZ(1.0f);

    // The leading number chooses the goal. For both follows 0 means none, -1 the scene path and a
    // positive number the characters whose asset has that id. The other values differ: -2 means
    // every character for the position but the level path for the rotation, where -3 stands for
    // every character.
    positionFollow_ = decimalOf(cameraModel_->positionFollow());
    rotationFollow_ = decimalOf(cameraModel_->rotationFollow());

    rigNode_ = new engine::Node();
    placeRig(cameraModel_->position(), cameraModel_->rotation(), cameraModel_->scale());
    addChild(rigNode_);
    // addChild() holds its own reference, so giving up the one from new leaves the parent as
    // owner. rigNode_ is a plain pointer that lives as long as the child does; camera_ is handed
    // to the rig in the same way.
    rigNode_->release();

    fieldOfView_ = cameraModel_->fieldOfView();
    // Written as a negated range so that NaN, which fails every comparison, is replaced too.
    if (!(fieldOfView_ > 0.0f && fieldOfView_ < 180.0f)) {
        VxDataRepair::report("VxEntityCameraCc", *cameraModel_, "Field Of View",
                             "is no number between 0 and 180; its default 60 is used instead");
        fieldOfView_ = 60.0f;
    }
    orthoScale_ = cameraModel_->orthographicScale();
    // A scale of 0 would leave the view without width or height; negative values within the bound
    // pass.
    if (!VxPhysicsGuard3D::usable(orthoScale_, VxPhysicsGuard3D::kFactor) || orthoScale_ == 0.0f) {
        VxDataRepair::report("VxEntityCameraCc", *cameraModel_, "Orthographic Scale",
                             "is no number other than 0 within 1e6; its default 1 is used instead");
        orthoScale_ = 1.0f;
    }
    // Sets both clip planes, which applyProjection() reads below.
    mendClipPlanes();

    camera_ = new engine::Camera();
    // Any text but "kPerspective" selects the orthogonal mode.
    projectionMode_ = cameraModel_->projection() == "kPerspective" ? kPerspective : kOrthogonal;
    applyProjection();
    camera_->setCameraFlag(engine::CameraFlag::USER1);
    camera_->setPosition3D(engine::Vec3(0.0f, 0.0f, 0.0f));
    camera_->setRotation3D(engine::Vec3(0.0f, 0.0f, 0.0f));
    rigNode_->addChild(camera_);
    camera_->release();

    rotationFollowSmooth_ = 0.03f;
    // The follow works on node positions, so the length bound is scaled from model units to node
    // units.
    const float reach = VxPhysicsGuard3D::kLength * kNodeUnitsPerModelUnit;
    // The fallbacks make a camera that sits right on its goal: force 1 takes the whole step,
    // offset 0 shifts nothing and threshold 0 leaves no dead zone.
    followForce_ = mendedFollow(cameraModel_->followForce(), engine::Vec3::ONE, VxPhysicsGuard3D::kFactor,
                                *cameraModel_, "Follow Force");
    followOffset_ =
        mendedFollow(cameraModel_->followOffset(), engine::Vec3::ZERO, reach, *cameraModel_, "Follow Offset");
    followThreshold_ =
        mendedFollow(cameraModel_->followThreshold(), engine::Vec3::ZERO, reach, *cameraModel_, "Follow Threshold");

    // The twin, when scripts run (an interface screen's camera starts no
    // script engine).
    if (VxScriptController::hasInstance()) {
        VxScriptClassTable::makeTwin(*this, VxNativeKind::kCamera, this);
    }
}

VxEntityCameraCc::~VxEntityCameraCc()
{
    releaseJsObject();
}

VxEntityCc* VxEntityCameraCc::create(const std::shared_ptr<VxModelEntity>& model, VxScreenScene3D* scene)
{
    // Not autoreleased here: the reference from new goes to the caller.
    return new VxEntityCameraCc(model, scene);
}

engine::Camera* VxEntityCameraCc::engineCameraOf(const VxEntityCc* entity)
{
    // A null entity and one of another kind both give null, because dynamic_cast passes null
    // through.
    const auto* camera = dynamic_cast<const VxEntityCameraCc*>(entity);
    return camera != nullptr ? camera->camera() : nullptr;
}

void VxEntityCameraCc::placeRig(const engine::Vec3& position, const engine::Vec3& rotation, const engine::Vec3& scale)
{
    // The model's position is in model units: x = 2 puts the rig at 100.
    rigNode_->setPosition3D(position * kNodeUnitsPerModelUnit);
    rigNode_->setRotationQuat(quaternionFromRotation(rotation));
    rigNode_->setScaleX(scale.x);
    rigNode_->setScaleY(scale.y);
    rigNode_->setScaleZ(scale.z);
}

void VxEntityCameraCc::setPosition3D(const engine::Vec3& position)
{
    // Nothing moves yet. The next update() turns the stored value into the node's additional
    // transform, which is separate from the position that the follow moves, so the two add up.
    positionOverride_ = position;
    overrideDirty_ = true;
}

void VxEntityCameraCc::setRotation3D(const engine::Vec3& degrees)
{
    rotationOverride_ = degrees;
    overrideDirty_ = true;
}

void VxEntityCameraCc::setRotationQuat(const engine::Quaternion& rotation)
{
    // Kept beside the Euler override, not in place of it; applyOverrides() multiplies the two.
    rotationQuatOverride_ = rotation;
    overrideDirty_ = true;
}

void VxEntityCameraCc::setWorldPosition(const engine::Vec3& position)
{
    // Moves the node at once and in node units, past the override. An active follow continues from
    // this position at the next update.
    if (isFinite(position)) {
        engine::Node::setPosition3D(position);
    }
}

void VxEntityCameraCc::update(float dt)
{
    applyOverrides();
    playKeyframes(dt);
    // Path and characters belong to the scene, so without one the overrides and keyframes still
    // work but the follows do not run.
    if (scene() == nullptr) {
        return;
    }
    followRotation();
    followPosition();
}

void VxEntityCameraCc::applyOverrides()
{
    if (!overrideDirty_) {
        return;
    }
    // Cleared before the result is checked, so values that give no finite transform are dropped
    // after one try and the previous transform stays.
    overrideDirty_ = false;
    const engine::Quaternion q = eulerToQuaternion(rotationOverride_) * rotationQuatOverride_;
    const engine::Mat4 transform = engine::Mat4::createTranslation(positionOverride_) * engine::Mat4::createRotation(q);
    if (isFinite(transform)) {
        setAdditionalTransform(transform);
    }
}

void VxEntityCameraCc::playKeyframes(float dt)
{
    if (!isAnimated()) {
        return;
    }
    advanceAnimationTime(dt);
    const float time = animationTime();
    // Computed afresh from the model's values each time, so nothing accumulates over the frames.
    // Keyframes are added for the scale too: a model scale of 1 and a keyframe of 0.5 give 1.5.
    placeRig(cameraModel_->position() + cameraModel_->positionAt(time),
             cameraModel_->rotation() + cameraModel_->rotationAt(time),
             cameraModel_->scale() + cameraModel_->scaleAt(time));
}

bool VxEntityCameraCc::follows(const VxEntityCc* character, std::int32_t follow)
{
    // A negative number accepts any character, before the character is even read.
    if (follow < 0) {
        return true;
    }
    const std::shared_ptr<VxModelEntityAsset> model = modelCast<VxModelEntityAsset>(character->model());
    const std::shared_ptr<VxModelAsset> asset = model ? model->asset() : nullptr;
    // Compared in 64 bits, so a large id is not cut down to 32 bits and mistaken for another.
    return asset && static_cast<std::int64_t>(asset->id()) == follow;
}

engine::Quaternion VxEntityCameraCc::pathRotation(const VxScenePath& path) const
{
    // The mode -2 asks the path for level rotations, -1 for its rotations as they are.
    const bool level = rotationFollow_ == -2;
    const float reach = VxPhysicsGuard3D::kLength * kNodeUnitsPerModelUnit;
    const float advance = mendedFollow(cameraModel_->rotationAdvance(), 0.0f, reach, *cameraModel_, "Rotation Advance");
    const float leaning =
        mendedFollow(cameraModel_->leaningFactor(), 0.0f, VxPhysicsGuard3D::kFactor, *cameraModel_, "Leaning Factor");
    engine::Quaternion q = path.anchorRotation();
    if (advance > 0.0f) {
        path.transformAtDistance(path.pathPosition() + advance, nullptr, &q, level);
    }
    if (leaning > 0.0f) {
        // Lean into the turn: the roll follows the yaw still to come.
        engine::Quaternion ahead = q;
        // With an advance, q already is the rotation further on and serves for the lean as well.
        // Without one, the path is sampled ahead just to find the coming turn, and the view
        // direction stays that of the anchor.
        if (advance <= 0.0f) {
            path.transformAtDistance(path.pathPosition() + kLeaningLookAhead, nullptr, &ahead, level);
        }
        // The rotation that separates anchor and point ahead; its y part is the yaw between them.
        // A difference of 20 degrees with a factor of 0.5 gives a roll of 10 degrees, and a
        // straight path gives none.
        const engine::Vec3 turn = quaternionToEuler(path.anchorRotation() * ahead.getInversed());
        q = q * eulerToQuaternion(0.0f, 0.0f, leaning * turn.y);
    }
    return q;
}

void VxEntityCameraCc::followRotation()
{
    const VxScenePath* path = scene()->scenePath();
    const bool onPath = rotationFollow_ == -1 || rotationFollow_ == -2;
    // Stops for the path modes when the scene has no path, and for 0 and numbers below -3, which
    // name no goal.
    if ((onPath && path == nullptr) || (rotationFollow_ != -3 && rotationFollow_ <= 0 && !onPath)) {
        return;
    }
    engine::Quaternion q;
    if (onPath) {
        q = pathRotation(*path);
    } else {
        for (const VxEntityCc* character : scene()->characters()) {
            if (follows(character, rotationFollow_)) {
                // Several matches are multiplied in list order, not averaged as the positions are,
                // so the order of the characters matters.
                q = q * character->getRotationQuat();
            }
        }
    }
    // Covers the share rotationFollowSmooth_ of the remaining turn per update. At 0.03 and with a
    // goal that stands still, about 5 percent of the turn is left after 100 updates (0.97 to the
    // power of 100).
    const engine::Quaternion turned = engine::Quaternion::slerp(getRotationQuat(), q, rotationFollowSmooth_);
    if (isFinite(turned)) {
        engine::Node::setRotationQuat(turned);
    }
}

void VxEntityCameraCc::followPosition()
{
    if (positionFollow_ == 0) {
        return;
    }
    // The origin remains the goal when the scene has no path or no character matches; offset, dead
    // zone and force still apply to it.
    engine::Vec3 goal(0.0f, 0.0f, 0.0f);
    if (positionFollow_ == -1 && scene()->scenePath() != nullptr) {
        goal = scene()->scenePath()->anchorPosition();
    } else if (positionFollow_ == -2 || positionFollow_ > 0) {
        engine::Vec3 sum(0.0f, 0.0f, 0.0f);
        int count = 0;
        for (const VxEntityCc* character : scene()->characters()) {
            if (follows(character, positionFollow_)) {
                sum += character->getPosition3D();
                ++count;
            }
        }
        // Guards the division. Characters at x = 10 and x = 30 give a goal of 20.
        if (count > 0) {
            goal = sum * (1.0f / static_cast<float>(count));
        }
    }
    // Added before the dead zone is applied, so the zone lies around the shifted goal and not
    // around the character.
    goal += followOffset_;
    const engine::Vec3 position = engine::Node::getPosition3D();
    const engine::Vec3 moved(followAxis(position.x, goal.x, followThreshold_.x, followForce_.x),
                             followAxis(position.y, goal.y, followThreshold_.y, followForce_.y),
                             followAxis(position.z, goal.z, followThreshold_.z, followForce_.z));
    if (isFinite(moved)) {
        engine::Node::setPosition3D(moved);
    }
}

void VxEntityCameraCc::attributeChanged(VxBaseAttribute* attribute, VxAttributeChange)
{
    // Compared by address, so changes to other models that reach this listener are ignored.
    if (attribute == nullptr || attribute->model() != cameraModel_.get()) {
        return;
    }
    const std::string& name = attribute->name();
    if (name == "Position" || name == "Rotation" || name == "Scale") {
        // Places the rig without keyframe values; an animated camera gets them back in
        // playKeyframes() at the next update.
        placeRig(cameraModel_->position(), cameraModel_->rotation(), cameraModel_->scale());
    } else if (name == "Field Of View") {
        setFieldOfView(cameraModel_->fieldOfView());
    } else if (name == "Orthographic Scale") {
        setOrthoScale(cameraModel_->orthographicScale());
    } else if (name == "Near Render Distance" || name == "Render Distance") {
        // Both planes are read again even if one changed, because each is valid only in relation
        // to the other.
        mendClipPlanes();
        applyProjection();
    } else if (name == "Projection") {
        projectionMode_ = cameraModel_->projection() == "kPerspective" ? kPerspective : kOrthogonal;
        applyProjection();
    }
}

void VxEntityCameraCc::mendClipPlanes()
{
    nearPlane_ = cameraModel_->nearRenderDistance();
    farPlane_ = cameraModel_->renderDistance();
    // Negated like the field of view check, so NaN is replaced as well.
    if (!(nearPlane_ > 0.0f && nearPlane_ <= kMaxNearPlane)) {
        VxDataRepair::report("VxEntityCameraCc", *cameraModel_, "Near Render Distance",
                             "is no number above 0 and up to 5000; its default 1 is used instead");
        nearPlane_ = kDefaultNearPlane;
    }
    if (!(farPlane_ > 0.0f && farPlane_ <= kMaxFarPlane)) {
        VxDataRepair::report("VxEntityCameraCc", *cameraModel_, "Render Distance",
                             "is no number above 0 and up to 100000; its default 4000 is used instead");
        farPlane_ = kDefaultFarPlane;
    }
    // Comes after the single checks because their results can still clash: near 4500 is allowed,
    // and an unusable far becomes 4000, which lies in front of it. Both then take their defaults,
    // since replacing one alone might not restore the order.
    if (!(farPlane_ > nearPlane_)) {
        VxDataRepair::report("VxEntityCameraCc", *cameraModel_, "Render Distance",
                             "lies not beyond the \"Near Render Distance\"; the defaults 1 and 4000 are used instead");
        nearPlane_ = kDefaultNearPlane;
        farPlane_ = kDefaultFarPlane;
    }
}

void VxEntityCameraCc::refuseProjection(const char* why)
{
    // A refusal can repeat with every change of a value, so just the first is logged; later ones
    // are silent even if their reason differs.
    if (!refusalLogged_) {
        refusalLogged_ = true;
        log("[VxEntityCameraCc] projection not applied: %s", why);
    }
}

bool VxEntityCameraCc::applyProjection()
{
    // A matrix given by setProjectionMatrix() stays in force and counts as applied.
    if (projectionMode_ == kCustom) {
        return true;
    }
    const engine::Size window = framePixels();
    const float w = window.width;
    const float h = window.height;
    if (!(w > 0.0f) || !(h > 0.0f) || !std::isfinite(w) || !std::isfinite(h)) {
        refuseProjection("the window has no size");
        return false;
    }
    // Repeats part of the check in mendClipPlanes(), because setNearPlane() and setFarPlane()
    // store their value as given.
    if (!std::isfinite(nearPlane_) || !std::isfinite(farPlane_) || nearPlane_ == farPlane_) {
        refuseProjection("the clip planes enclose nothing");
        return false;
    }
    if (projectionMode_ == kPerspective) {
        if (!(fieldOfView_ > 0.0f && fieldOfView_ < 180.0f)) {
            refuseProjection("the field of view is out of range");
            return false;
        }
        camera_->initPerspective(fieldOfView_, w / h, nearPlane_, farPlane_);
        return true;
    }
    if (!std::isfinite(orthoScale_) || orthoScale_ == 0.0f) {
        refuseProjection("the orthographic scale is 0");
        return false;
    }
    // One window pixel covers orthoScale_ node units. A window of 1920 by 1080 shows -960 to 960
    // across at scale 1 and -480 to 480 at scale 0.5, which doubles the apparent size.
    const float halfW = w * 0.5f * orthoScale_;
    const float halfH = h * 0.5f * orthoScale_;
    camera_->initOrthographic(-halfW, halfW, -halfH, halfH, nearPlane_, farPlane_);
    return true;
}

std::string VxEntityCameraCc::projection() const
{
    if (projectionMode_ == kOrthogonal) {
        return "kOrthogonal";
    }
    return projectionMode_ == kCustom ? "kCustom" : "kPerspective";
}

void VxEntityCameraCc::setProjection(const std::string& mode)
{
    // Any text but "kOrthogonal" selects perspective. Either choice ends the custom mode, so the
    // stored field of view, scale and planes count again.
    projectionMode_ = mode == "kOrthogonal" ? kOrthogonal : kPerspective;
    applyProjection();
}

void VxEntityCameraCc::setProjectionMatrix(const engine::Mat4& matrix)
{
    // The mode has to change as well, or the next change of a plane would overwrite the matrix.
    projectionMode_ = kCustom;
    camera_->setProjectionMatrix(matrix);
}

void VxEntityCameraCc::setFieldOfView(float degrees)
{
    fieldOfView_ = degrees;
    // In the other modes the value waits until perspective is chosen. A value out of range is
    // stored too; applyProjection() then refuses it and the camera keeps its last projection.
    if (projectionMode_ == kPerspective) {
        applyProjection();
    }
}

void VxEntityCameraCc::setOrthoScale(float scale)
{
    orthoScale_ = scale;
    if (projectionMode_ == kOrthogonal) {
        applyProjection();
    }
}

void VxEntityCameraCc::setNearPlane(float distance)
{
    // Stored without mending. In custom mode it has no effect until setProjection() leaves that
    // mode.
    nearPlane_ = distance;
    applyProjection();
}

void VxEntityCameraCc::setFarPlane(float distance)
{
    farPlane_ = distance;
    applyProjection();
}

void VxEntityCameraCc::setPositionFollow(const std::string& follow)
{
    // Gives the same numbers the constructor reads from the model; "Character" means all
    // characters, as no id can be named here. Any other text leaves the current follow in place.
    if (follow == "None") {
        positionFollow_ = 0;
    } else if (follow == "Game Path") {
        positionFollow_ = -1;
    } else if (follow == "Character") {
        positionFollow_ = -2;
    }
}

engine::Ray VxEntityCameraCc::screenRay(const engine::Vec2& point, bool flipY) const
{
    // The engine measures window points from the bottom.
    const float y = flipY ? point.y : windowHeight() - point.y;
    // Depth 0 lies on the near plane and depth 1 on the far plane, so the ray starts at the near
    // plane and runs through the window point. Its coordinates are in node units.
    const engine::Vec3 nearPoint = camera_->unproject(engine::Vec3(point.x, y, 0.0f));
    const engine::Vec3 farPoint = camera_->unproject(engine::Vec3(point.x, y, 1.0f));
    return engine::Ray(nearPoint, farPoint - nearPoint);
}

engine::Vec3 VxEntityCameraCc::screenToWorld(const engine::Vec3& point, bool flipY) const
{
    // In a window 720 high, y = 100 becomes 620 unless flipY is set, which takes y as already
    // measured from the bottom.
    const float y = flipY ? point.y : windowHeight() - point.y;
    // The engine answers in node units; the factor turns them into model units, which screenRay()
    // does not do.
    return camera_->unproject(engine::Vec3(point.x, y, point.z)) * (1.0f / kNodeUnitsPerModelUnit);
}

engine::Vec2 VxEntityCameraCc::worldToScreen(const engine::Vec3& point, bool flipY) const
{
    // Undoes screenToWorld(): scaled to node units first, then projected, then flipped. Both calls
    // need the same flipY for a point to come back to itself.
    engine::Vec2 screen = camera_->project(point * kNodeUnitsPerModelUnit);
    if (!flipY) {
        screen.y = windowHeight() - screen.y;
    }
    return screen;
}

engine::Vec3 VxEntityCameraCc::unprojectPoint(const engine::Vec3& point) const
{
    // The point goes through the inverse matrix as it stands, so it is in the projection's own
    // coordinates and not in window pixels.
    engine::Vec4 result =
        camera_->getViewProjectionMatrix().getInversed() * engine::Vec4(point.x, point.y, point.z, 1.0f);
    // A perspective inverse yields homogeneous coordinates, which become a point after division by
    // w. A w of 0 has no such point, and the parts are returned undivided.
    if (result.w != 0.0f) {
        result /= result.w;
    }
    return engine::Vec3(result.x, result.y, result.z);
}

engine::Ray VxEntityCameraCc::screenPointRay(const engine::Vec2& point) const
{
    // Takes the point in projection coordinates, with no flip and no window size, unlike
    // screenRay(). The two depths fix the start and the direction, in node units.
    const engine::Vec3 from = unprojectPoint(engine::Vec3(point.x, point.y, 0.0f));
    const engine::Vec3 to = unprojectPoint(engine::Vec3(point.x, point.y, 1.0f));
    return engine::Ray(from, to - from);
}

engine::Mat4 VxEntityCameraCc::viewMatrix() const
{
    // The camera hangs below the rig and this node, so follow, overrides and keyframes all show in
    // this matrix.
    return camera_->getViewMatrix();
}
