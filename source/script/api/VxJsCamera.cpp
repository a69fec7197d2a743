/*
 * Exposes a camera entity to scripts as the class "Camera" through a table of SpiderMonkey
 * natives. Each native goes through enter(), which checks the argument count and the class of
 * `this` and fetches the camera; the native then converts its arguments, calls the camera and sets
 * a result. A `this` may be a twin, whose private slot holds the camera, or a wrapper, which only
 * watches it, and nativeOf() resolves both. Either can outlive its camera, so each native picks
 * through Gone whether that is an error. init() must run before scripts use the class, since it
 * registers the prototype for both kinds.
 */
#include "script/api/VxJsCamera.h"

#include "engine/director/Director.h"
#include "engine/scene/Camera.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "script/VxScriptController.h"
#include "script/api/VxJsClass.h"
#include "script/api/VxJsConversions.h"
#include "script/api/VxJsWrapper.h"

#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <string>

namespace {

// The single reserved slot holds the native pointer that privateOf() reads back. The class has no
// class operations, so no finalizer runs here: collecting a twin does not touch the camera.
const JSClass kClass = {"Camera", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// The plain Camera objects that Entity.camera makes: they watch the camera
// without owning it and share the twin's prototype.
const JSClass kWrapperClass = {"Camera", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};

// A camera handed out by Entity.camera watches its camera: it counts as an
// entity wherever scripts pass one.
[[maybe_unused]] const bool kWrapperKind = VxJsClass::alsoStandsFor<VxEntityCc>(
    &kWrapperClass, [](JSObject* object) -> VxEntityCc* { return VxJsCamera::nativeOf(object); });

using Camera = VxEntityCameraCc;
// Scripts work in physics units and nodes in scaled ones: positions are multiplied by this on the
// way in and by its inverse on the way out. It must not be applied to directions, angles or the
// follow vectors.
constexpr float kScale = VxEntityCc::kNodeUnitsPerModelUnit;

// What a native does once its camera is gone.
enum class Gone {
    kReported, // "null reference", and the call fails
    kQuiet     // the native goes on without a camera (does nothing, or gives a fixed value)
};

// The start of a native: a wrong count reports the message and fails; a
// `this` of another class is a TypeError. False ends the native with `*ok`
// as its outcome; true goes on with the camera, which may be null only when
// `gone` is kQuiet.
bool enter(JSContext* cx, const JS::CallArgs& args, bool countOk, const char* message, Gone gone, Camera** camera,
           bool* ok)
{
    *camera = nullptr;
    // The count is checked before `this`, so a call that is wrong in both ways reports the count.
    // The camera is already null here, so a caller never sees an unset pointer.
    if (!countOk) {
        *ok = VxJsClass::fail(cx, message);
        return false;
    }
    // Past this check `this` is an object of one of the two Camera classes. That is what permits
    // toObject() below and lets a null from nativeOf() be read as a camera that is gone, not as a
    // foreign object.
    if (!VxJsClass::thisIsOf(args, {&kClass, &kWrapperClass})) {
        VxJsClass::reportIncompatibleThis(cx, args, &kClass);
        *ok = false;
    } else {
        *camera = VxJsCamera::nativeOf(&args.thisv().toObject());
        *ok = *camera != nullptr || gone == Gone::kQuiet || VxJsClass::fail(cx, "null reference");
    }
    // Makes undefined the default result, which setters and quiet natives without a camera rely
    // on. The result shares its slot with the callee, so args.callee() cannot be used after this;
    // `this` and the arguments stay readable.
    args.rval().setUndefined();
    return *ok;
}

bool giveQuaternion(JSContext* cx, const JS::CallArgs& args, const engine::Quaternion& quaternion)
{
    JSObject* object = quaternionToJs(cx, quaternion);
    if (object == nullptr) {
        return false;
    }
    args.rval().setObject(*object);
    return true;
}

// Only the origin is converted to physics units. The direction stays as it is, because a uniform
// scale does not change where a ray points.
bool giveRay(JSContext* cx, const JS::CallArgs& args, const engine::Ray& ray)
{
    args.rval().setObjectOrNull(rayToJs(cx, engine::Ray(ray._origin * (1.0f / kScale), ray._direction)));
    return true;
}

// A null string means that it could not be made; the native then returns false without setting a
// result, which tells the engine that the call failed.
bool giveText(JSContext* cx, const JS::CallArgs& args, const std::string& text)
{
    JSString* string = VxJsClass::textToString(cx, text);
    if (string == nullptr) {
        return false;
    }
    args.rval().setString(string);
    return true;
}

bool setProjectionMatrix(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    // The pattern of the quiet setters: `ok` is false when enter() failed and true when only the
    // camera is gone. One return thus covers both, and a call on a camera that is gone succeeds
    // with undefined.
    if (!enter(cx, args, args.length() == 1, "expecting 1 argument - matrix", Gone::kQuiet, &camera, &ok) ||
        camera == nullptr) {
        return ok;
    }
    engine::Mat4 matrix;
    // The matrix is read into a local first, so an argument that is not a matrix fails the call
    // before the camera's projection or z is changed.
    if (!jsValueToMat4(cx, args[0], &matrix)) {
        return VxJsClass::fail(cx, "input is not Mat4");
    }
    camera->setProjectionMatrix(matrix);
    // The node's own z (not the override) just before the override's.
    camera->setPositionZ(camera->getPosition3D().z + 0.001f);
    return true;
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count is checked here because two values are allowed, and a wrong one fails without the
    // message that enter() would report. enter() is therefore told that the count is fine.
    if (args.length() != 2 && args.length() != 3) {
        return VxJsClass::failSilently(cx);
    }
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, true, "", Gone::kQuiet, &camera, &ok) || camera == nullptr) {
        return ok;
    }
    float xyz[3] = {};
    if (!VxJsClass::toFloats(cx, args, 0, args.length(), false, xyz)) {
        return false;
    }
    // Three numbers are physics units and are scaled here: (1, 2, 3) becomes (kScale, 2 * kScale,
    // 3 * kScale). With two numbers x and y are handed over without scaling at this point, and no
    // z is passed.
    if (args.length() == 3) {
        camera->setPosition3D(engine::Vec3(xyz[0], xyz[1], xyz[2]) * kScale);
    } else {
        camera->setPosition(xyz[0], xyz[1]);
    }
    return true;
}

// The pose getters: zero (or the identity) once the camera is gone.
template <engine::Vec3 (*get)(const Camera&)>
bool poseVector(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    // Unlike the quiet setters, this does not leave when the camera is null: a getter still owes
    // the script a value, so the null case is settled where the result is given.
    if (!enter(cx, args, args.length() == 0, "expecting 0 arguments", Gone::kQuiet, &camera, &ok)) {
        return ok;
    }
    return giveVec3(cx, args, camera != nullptr ? get(*camera) : engine::Vec3(0.0f, 0.0f, 0.0f));
}

engine::Vec3 positionOf(const Camera& camera)
{
    return camera.getPosition3D() * (1.0f / kScale);
}

// Reads the transform of the engine camera behind the entity, whereas positionOf() reads the
// entity's own position. The two can therefore differ for the same camera.
engine::Vec3 worldPositionOf(const Camera& camera)
{
    return camera.camera()->getNodeToWorldTransform().getTranslation() * (1.0f / kScale);
}

engine::Vec3 rotationOf(const Camera& camera)
{
    return camera.getRotation3D();
}

bool worldRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 0, "expecting 0 arguments", Gone::kQuiet, &camera, &ok)) {
        return ok;
    }
    engine::Quaternion rotation = engine::Quaternion::IDENTITY;
    // getRotation() returns false when it can get no rotation out of the transform. The identity
    // is then set again, so that nothing a failed call may have written reaches the script.
    if (camera != nullptr && !camera->camera()->getNodeToWorldTransform().getRotation(&rotation)) {
        rotation = engine::Quaternion::IDENTITY;
    }
    return giveQuaternion(cx, args, rotation);
}

// The natives of x, y, z that move or turn the camera.
template <void (*apply)(Camera&, const engine::Vec3&)>
bool poseSetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 3, "expecting 3 arguments - x,y,z", Gone::kQuiet, &camera, &ok) ||
        camera == nullptr) {
        return ok;
    }
    float xyz[3] = {};
    // All three numbers are converted before `apply` runs, so a failed conversion leaves the pose
    // as it was and never moves the camera along only some axes.
    if (!VxJsClass::toFloats(cx, args, 0, 3, false, xyz)) {
        return false;
    }
    apply(*camera, engine::Vec3(xyz[0], xyz[1], xyz[2]));
    return true;
}

// The point in physics units through the entity's node-to-world transform,
// then the engine camera's world-to-node transform, as the node's own
// position (the override stays).
void placeInWorld(Camera& camera, const engine::Vec3& point)
{
    // The scale has to come before the transforms, which work in node units. Applied afterwards,
    // it would multiply their translations as well and put the camera in another place.
    engine::Vec3 position = camera.getNodeToWorldTransform().transformPoint(point * kScale);
    position = camera.camera()->getWorldToNodeTransform().transformPoint(position);
    camera.setWorldPosition(position);
}

void turn(Camera& camera, const engine::Vec3& degrees)
{
    camera.setRotation3D(degrees);
}

bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 1, "expecting 1 argument - Quaternion", Gone::kQuiet, &camera, &ok) ||
        camera == nullptr) {
        return ok;
    }
    engine::Quaternion quaternion;
    if (!readRotationArgument(cx, args[0], &quaternion)) {
        return false;
    }
    camera->setRotationQuat(quaternion);
    return true;
}

// The number getters, by what they give once the camera is gone.
enum class GoneNumber { kNullReference, kZero, kNoResult };

// `gone` is turned into the two cases enter() knows: kNullReference becomes kReported, the other
// two kQuiet. Without a camera, kZero then gives 0 (rotationFollowSmooth), while kNoResult keeps
// the undefined that enter() has set (fieldOfView).
template <float (Camera::*get)() const, GoneNumber gone>
bool numberGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 0, "expecting 0 arguments",
               gone == GoneNumber::kNullReference ? Gone::kReported : Gone::kQuiet, &camera, &ok)) {
        return ok;
    }
    if (camera != nullptr) {
        args.rval().setNumber(static_cast<double>((camera->*get)()));
    } else if (gone == GoneNumber::kZero) {
        args.rval().setNumber(0.0);
    }
    return true;
}

// The number setters; `gone` says what happens once the camera is gone.
template <void (Camera::*set)(float), Gone gone>
bool numberSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* message)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    // The null test matters only for the kQuiet setters; with kReported, enter() has already
    // returned false for a camera that is gone.
    if (!enter(cx, args, args.length() == 1, message, gone, &camera, &ok) || camera == nullptr) {
        return ok;
    }
    float value = 0.0f;
    if (!VxJsClass::toFloat(cx, args, 0, &value)) {
        return false;
    }
    (camera->*set)(value);
    return true;
}

bool setRotationFollowSmooth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // numberSetter takes the message as a fourth parameter and so does not have the signature of a
    // JSNative. This wrapper and those below supply the message and give the function table
    // something it can hold.
    return numberSetter<&Camera::setRotationFollowSmooth, Gone::kQuiet>(cx, argc, vp, "expecting 1 argument - float");
}

bool setFieldOfView(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return numberSetter<&Camera::setFieldOfView, Gone::kQuiet>(cx, argc, vp, "expecting 1 argument - float");
}

bool setOrthoScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // From here on the lens setters use kReported: without a camera the orthographic scale and
    // both planes fail with "null reference", whereas the field of view above is quietly ignored.
    return numberSetter<&Camera::setOrthoScale, Gone::kReported>(cx, argc, vp, "expecting 1 argument - scale");
}

bool setNearPlane(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return numberSetter<&Camera::setNearPlane, Gone::kReported>(cx, argc, vp, "expecting 1 argument - plane");
}

bool setFarPlane(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return numberSetter<&Camera::setFarPlane, Gone::kReported>(cx, argc, vp, "expecting 1 argument - plane");
}

bool setPositionFollow(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 1, "expecting 1 argument - String (name of follow attribute)", Gone::kQuiet,
               &camera, &ok) ||
        camera == nullptr) {
        return ok;
    }
    std::string follow;
    // Any text is passed on; the name is not compared with known attributes here, so an unknown
    // one does not fail the call at this point.
    if (!VxJsClass::toText(cx, args, 0, &follow)) {
        return false;
    }
    camera->setPositionFollow(follow);
    return true;
}

// The follow vectors, stored unscaled.
template <const engine::Vec3& (Camera::*get)() const>
bool followGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 0, "expecting 0 arguments", Gone::kReported, &camera, &ok)) {
        return ok;
    }
    // No null test is needed: with kReported, enter() returns true only when there is a camera.
    // Changing that argument to kQuiet would make this line dereference null.
    return giveVec3(cx, args, (camera->*get)());
}

// A Vec3 object (whatever the count), x, y, z, or (0, 0, 0) for one value
// that is not an object.
template <void (Camera::*set)(const engine::Vec3&)>
bool followSetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 1 || args.length() == 3, "expecting 1 or 3 arguments - x, y, z or Vec3 obj",
               Gone::kReported, &camera, &ok)) {
        return ok;
    }
    engine::Vec3 vector(0.0f, 0.0f, 0.0f);
    // The accepted counts, 1 and 3, guarantee that args[0] exists. isObject() is false for null,
    // so setFollowOffset(null) stores (0, 0, 0), as setFollowOffset(5) does, while
    // setFollowOffset(1, 2, 3) stores (1, 2, 3).
    if (args[0].isObject()) {
        if (!jsValueToVec3(cx, args[0], &vector)) {
            return false;
        }
    } else if (args.length() == 3) {
        float xyz[3] = {};
        if (!VxJsClass::toFloats(cx, args, 0, 3, false, xyz)) {
            return false;
        }
        vector = engine::Vec3(xyz[0], xyz[1], xyz[2]);
    }
    (camera->*set)(vector);
    return true;
}

bool setProjection(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 1, "expecting 1 argument - projection", Gone::kReported, &camera, &ok)) {
        return ok;
    }
    std::string projection;
    if (!VxJsClass::toText(cx, args, 0, &projection)) {
        return false;
    }
    camera->setProjection(projection);
    return true;
}

bool projection(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 0, "expecting 0 arguments", Gone::kReported, &camera, &ok)) {
        return ok;
    }
    return giveText(cx, args, camera->projection());
}

// Window points reach the camera measured from the window's bottom, as
// scripts see them (y growing upwards).
constexpr bool kFromBottom = true;

bool screenToWorld(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // This count is checked before enter() because a wrong one goes to warn(), whose outcome
    // becomes that of the call, and not to the failure that enter() would report.
    if (args.length() != 2 && args.length() != 3) {
        return VxJsClass::warn(cx, args, "expecting 2 or 3 arguments - x, y, z[optional]");
    }
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, true, "", Gone::kReported, &camera, &ok)) {
        return ok;
    }
    // Zeroed because only as many entries are filled as there are arguments: screenToWorld(10, 20)
    // converts the point (10, 20, 0).
    float xyz[3] = {};
    if (!VxJsClass::toFloats(cx, args, 0, args.length(), false, xyz)) {
        return false;
    }
    return giveVec3(cx, args, camera->screenToWorld(engine::Vec3(xyz[0], xyz[1], xyz[2]), kFromBottom));
}

bool worldToScreen(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 3, "expecting 3 arguments - x,y,z", Gone::kReported, &camera, &ok)) {
        return ok;
    }
    float xyz[3] = {};
    if (!VxJsClass::toFloats(cx, args, 0, 3, false, xyz)) {
        return false;
    }
    // The world point is passed without applying kScale here, and the result has only two
    // components, so the script gets no depth back.
    return giveVec2(cx, args, camera->worldToScreen(engine::Vec3(xyz[0], xyz[1], xyz[2]), kFromBottom));
}

bool screenRay(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 1, "expecting 1 arguments - pos", Gone::kReported, &camera, &ok)) {
        return ok;
    }
    engine::Vec2 point(0.0f, 0.0f);
    // Only an object is converted, and one that cannot be read as a Vec2 fails the call. Any other
    // value, such as a number or null, leaves the point at (0, 0).
    if (args[0].isObject() && !jsValueToVec2(cx, args[0], &point)) {
        return false;
    }
    return giveRay(cx, args, camera->screenRay(point, kFromBottom));
}

bool screenCenterRay(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    Camera* camera = nullptr;
    bool ok = true;
    if (!enter(cx, args, args.length() == 0, "expecting 0 arguments", Gone::kReported, &camera, &ok)) {
        return ok;
    }
    // The size is read on each call, so a resized window is followed. For 800 by 600 the point is
    // (400, 300); the centre has the same y measured from the bottom or from the top.
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    return giveRay(cx, args, camera->screenRay(engine::Vec2(window.width * 0.5f, window.height * 0.5f), kFromBottom));
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The number after each native is only the function's `length` as scripts see it; the natives
// check counts themselves, so setFollowForce says 1 and also takes 3. The numberGetter entries
// need their parentheses, or the macro would split them at the template's comma. JS_FS_END must
// stay last, since it ends the list.
const JSFunctionSpec kFunctions[] = {
    JS_FN("setProjectionMatrix", setProjectionMatrix, 1, kAttrs),
    JS_FN("setPosition", setPosition, 3, kAttrs),
    JS_FN("position", poseVector<positionOf>, 0, kAttrs),
    JS_FN("worldRotation", worldRotation, 0, kAttrs),
    JS_FN("worldPosition", poseVector<worldPositionOf>, 0, kAttrs),
    JS_FN("setWorldPosition", poseSetter<placeInWorld>, 3, kAttrs),
    JS_FN("setRotation", poseSetter<turn>, 3, kAttrs),
    JS_FN("setRotationQuat", setRotationQuat, 1, kAttrs),
    JS_FN("rotation", poseVector<rotationOf>, 0, kAttrs),
    JS_FN("rotationFollowSmooth", (numberGetter<&Camera::rotationFollowSmooth, GoneNumber::kZero>), 0, kAttrs),
    JS_FN("setRotationFollowSmooth", setRotationFollowSmooth, 1, kAttrs),
    JS_FN("setPositionFollow", setPositionFollow, 1, kAttrs),
    JS_FN("followForce", followGetter<&Camera::followForce>, 0, kAttrs),
    JS_FN("setFollowForce", followSetter<&Camera::setFollowForce>, 1, kAttrs),
    JS_FN("followOffset", followGetter<&Camera::followOffset>, 0, kAttrs),
    JS_FN("setFollowOffset", followSetter<&Camera::setFollowOffset>, 1, kAttrs),
    JS_FN("followThreshold", followGetter<&Camera::followThreshold>, 0, kAttrs),
    JS_FN("setFollowThreshold", followSetter<&Camera::setFollowThreshold>, 1, kAttrs),
    JS_FN("setFieldOfView", setFieldOfView, 1, kAttrs),
    JS_FN("fieldOfView", (numberGetter<&Camera::fieldOfView, GoneNumber::kNoResult>), 0, kAttrs),
    JS_FN("setOrthoScale", setOrthoScale, 1, kAttrs),
    JS_FN("orthoScale", (numberGetter<&Camera::orthoScale, GoneNumber::kNullReference>), 0, kAttrs),
    JS_FN("setNearPlane", setNearPlane, 1, kAttrs),
    JS_FN("nearPlane", (numberGetter<&Camera::nearPlane, GoneNumber::kNullReference>), 0, kAttrs),
    JS_FN("setFarPlane", setFarPlane, 1, kAttrs),
    JS_FN("farPlane", (numberGetter<&Camera::farPlane, GoneNumber::kNullReference>), 0, kAttrs),
    JS_FN("setProjection", setProjection, 1, kAttrs),
    JS_FN("projection", projection, 0, kAttrs),
    JS_FN("screenToWorld", screenToWorld, 2, kAttrs),
    JS_FN("worldToScreen", worldToScreen, 3, kAttrs),
    JS_FN("screenRay", screenRay, 1, kAttrs),
    JS_FN("screenCenterRay", screenCenterRay, 0, kAttrs),
    JS_FS_END,
};

} // namespace

const JSClass* VxJsCamera::jsClass()
{
    return &kClass;
}

bool VxJsCamera::init(JSContext* cx, JS::HandleObject global)
{
    // Rooted because the prototype is still used after further calls that could trigger a
    // collection. declare() has already kept it under kClass by the time it returns.
    JS::RootedObject prototype(
        cx, VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, kFunctions, nullptr, nullptr));
    if (!prototype) {
        return false;
    }
    // Keeps the same prototype under the wrapper class too, so both kinds of object have the same
    // functions. Without a host this step is skipped and init() still succeeds.
    if (VxScriptController* host = VxScriptController::fromContext(cx)) {
        host->keepPrototype(&kWrapperClass, prototype);
    }
    return true;
}

JSObject* VxJsCamera::wrap(JSContext* cx, VxEntityCameraCc* camera)
{
    return VxJsWrapper::wrapRef(cx, &kWrapperClass, camera);
}

// Looks only at the class, so it stays true for an object whose camera is gone; only nativeOf()
// tells whether there is still one to use.
bool VxJsCamera::isCamera(JSObject* object)
{
    return object != nullptr && (JS::GetClass(object) == &kClass || JS::GetClass(object) == &kWrapperClass);
}

VxEntityCameraCc* VxJsCamera::nativeOf(JSObject* object)
{
    // The wrapper's reference is not typed as a camera, hence the checked cast: it gives null both
    // for an empty reference and for an object that is no camera.
    if (object != nullptr && JS::GetClass(object) == &kWrapperClass) {
        return dynamic_cast<VxEntityCameraCc*>(VxJsWrapper::refOf(object));
    }
    // privateOf() gives a void pointer, and casting it back adjusts nothing. The pointer stored
    // for a kClass twin must therefore have been a VxEntityCameraCc pointer, not one to a base
    // class.
    return static_cast<VxEntityCameraCc*>(VxJsClass::privateOf(object, &kClass));
}
