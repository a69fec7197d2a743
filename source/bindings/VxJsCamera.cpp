/*
 * Exposes the camera entity to scripts as the class "Camera", through two kinds of object that
 * share one function table: the twin and the watching wrapper. A native goes through Natives,
 * which checks the count and `this`, deals with a camera that is gone and then runs a small body
 * on the live one. Positions and ray origins are converted between script units and node units
 * with kScale where the bodies do so, while angles, directions and follow vectors pass unscaled.
 * init has to run before scripts use either kind, since it declares the class and hands its
 * prototype on for the wrappers.
 */
#include "bindings/VxJsCamera.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "engine/director/Director.h"
#include "engine/scene/Camera.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "script/VxScriptController.h"

#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <string>

namespace {

// One reserved slot and no class operations, so no finalizer runs when a twin is collected: its
// collection does nothing to the camera by itself.
const JSClass kClass = {"Camera", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// A camera stands for an entity where a function takes one.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxEntityCameraCc, VxEntityCc>(&kClass);
// The plain Camera objects that Entity.camera makes: they watch the camera
// without owning it and share the twin's prototype.
const JSClass kWrapperClass = {"Camera", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};

// A camera handed out by Entity.camera watches its camera: it counts as an
// entity wherever scripts pass one.
VxEntityCc* entityOf(JSObject* object)
{
    // Goes through nativeOf rather than a direct cast, so that the pointer is converted from the
    // camera type to its entity base by the compiler.
    return VxJsCamera::nativeOf(object);
}
// Nothing reads this constant; it exists for the call that initialises it, which ties the wrapper
// class to the entity type when the program's statics are set up.
[[maybe_unused]] const bool kWrapperKind = VxJsClass::alsoStandsFor<VxEntityCc, entityOf>(&kWrapperClass);

using Camera = VxEntityCameraCc;
// Node units per script unit: multiply on the way in, divide on the way out. A script coordinate
// of 2 becomes 2 * kScale on the node and comes back as 2.
constexpr float kScale = VxEntityCc::kNodeUnitsPerModelUnit;

// `this` is a twin or a plain Camera; a wrong count reports the message and
// fails. Once the camera is gone, Gone::kReported natives report "null
// reference", Gone::kQuiet ones end with undefined and Gone::kAllowed ones
// give a fixed value.
using Natives = VxJsCall::Of<Camera, &kClass, &kWrapperClass>;
using Gone = VxJsCall::Gone;

VxJsCall::Entry expecting(unsigned count, const char* message, Gone gone)
{
    // One exact count, since fails uses it as both minimum and maximum. The count is checked
    // before the camera, so a wrong count raises the message even when the camera is gone.
    return VxJsCall::fails(count, message).gone(gone);
}

bool giveRay(VxJsCall& call, const engine::Ray& ray)
{
    // Only the origin is a place and needs the change of units; the direction would point the same
    // way at any scale and is passed on as it is. A ray object that cannot be made gives null.
    return call.giveObjectOrNull(rayToJs(call.cx, engine::Ray(ray._origin * (1.0f / kScale), ray._direction)));
}

bool setProjectionMatrix(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(1, "expecting 1 argument - matrix", Gone::kQuiet),
                        [](VxJsCall& call, Camera* camera) {
                            engine::Mat4 matrix;
                            // Read before anything is set, so an argument that is not a matrix
                            // leaves the projection and the position untouched.
                            if (!jsValueToMat4(call.cx, call.args[0], &matrix)) {
                                return VxJsClass::fail(call.cx, "input is not Mat4");
                            }
                            camera->setProjectionMatrix(matrix);
                            // The node's own z (not the override) just before the override's.
                            camera->setPositionZ(camera->getPosition3D().z + 0.001f);
                            return true;
                        });
}

// x, y, z from the first argument on, as many as given (two or three).
bool readPoint(VxJsCall& call, engine::Vec3* out)
{
    // Room for three numbers, filled with as many as the call has. Each caller must limit the
    // count to three before coming here, or the read would run past the array. Numbers not given
    // stay 0, so (4, 5) gives the point (4, 5, 0). The false passed to toFloats leaves out the
    // check for finite numbers that VxJsFinite arguments get.
    float xyz[3] = {};
    if (!VxJsClass::toFloats(call.cx, call.args, 0, call.args.length(), false, xyz)) {
        return false;
    }
    *out = engine::Vec3(xyz[0], xyz[1], xyz[2]);
    return true;
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The message is empty because kEndSilently ends the script call without using one. Counts 2
    // and 3 are both accepted, and a camera that is gone gives undefined before any number is
    // read.
    const VxJsCall::Entry entry = {2, 3, "", VxJsCall::Count::kEndSilently, false, Gone::kQuiet};
    return Natives::run(cx, argc, vp, entry, [](VxJsCall& call, Camera* camera) {
        engine::Vec3 point;
        if (!readPoint(call, &point)) {
            return false;
        }
        // The count picks the engine call: (1, 2, 3) reaches setPosition3D multiplied by kScale,
        // while (1, 2) reaches setPosition with the values as given and no z.
        if (call.args.length() == 3) {
            camera->setPosition3D(point * kScale);
        } else {
            camera->setPosition(point.x, point.y);
        }
        return true;
    });
}

// The pose getters: zero (or the identity) once the camera is gone.
template <engine::Vec3 (*get)(const Camera&)>
bool poseVector(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // kAllowed is what brings a null camera into the body. The test for null has to stay in front
    // of `get`, because the pose functions take a reference.
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments", Gone::kAllowed),
                        [](VxJsCall& call, Camera* camera) {
                            return call.giveVec3(camera != nullptr ? get(*camera) : engine::Vec3(0.0f, 0.0f, 0.0f));
                        });
}

engine::Vec3 positionOf(const Camera& camera)
{
    // Takes the position from the entity, in node units, and divides by kScale. It is relative to
    // the parent, unlike worldPositionOf.
    return camera.getPosition3D() * (1.0f / kScale);
}

engine::Vec3 worldPositionOf(const Camera& camera)
{
    // Uses the transform of the engine camera held by the entity, not the entity's own, and keeps
    // only its translation part.
    return camera.camera()->getNodeToWorldTransform().getTranslation() * (1.0f / kScale);
}

engine::Vec3 rotationOf(const Camera& camera)
{
    // Angles have no length unit, so kScale plays no part here or in `turn`.
    return camera.getRotation3D();
}

bool worldRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, expecting(0, "expecting 0 arguments", Gone::kAllowed), [](VxJsCall& call, Camera* camera) {
            engine::Quaternion rotation = engine::Quaternion::IDENTITY;
            // A transform from which no rotation can be taken counts as no rotation. The value is
            // set back to the identity so that nothing a failed call may have left in it reaches
            // the script; a camera that is gone skips the call and gives the identity too.
            if (camera != nullptr && !camera->camera()->getNodeToWorldTransform().getRotation(&rotation)) {
                rotation = engine::Quaternion::IDENTITY;
            }
            return call.giveObject(quaternionToJs(call.cx, rotation));
        });
}

// The natives of x, y, z that move or turn the camera.
template <void (*apply)(Camera&, const engine::Vec3&)>
bool poseSetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The three numbers are converted before `apply` runs, so a call with a bad one moves nothing.
    // With kQuiet a null camera never gets this far, which makes the dereference below valid.
    return Natives::run<float, float, float>(cx, argc, vp, expecting(3, "expecting 3 arguments - x,y,z", Gone::kQuiet),
                                             [](VxJsCall&, Camera* camera, float x, float y, float z) {
                                                 apply(*camera, engine::Vec3(x, y, z));
                                                 return true;
                                             });
}

// The point in physics units through the entity's node-to-world transform,
// then the engine camera's world-to-node transform, as the node's own
// position (the override stays).
void placeInWorld(Camera& camera, const engine::Vec3& point)
{
    // The point is scaled first because both transforms work in node units. Both are also read
    // before setWorldPosition, so the result rests on the camera's pose at the start of the call.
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
    return Natives::run(cx, argc, vp, expecting(1, "expecting 1 argument - Quaternion", Gone::kQuiet),
                        [](VxJsCall& call, Camera* camera) {
                            engine::Quaternion quaternion;
                            // A failure is passed on without a message of its own, unlike the
                            // matrix setter above, which raises one for a value it cannot read.
                            if (!readRotationArgument(call.cx, call.args[0], &quaternion)) {
                                return false;
                            }
                            camera->setRotationQuat(quaternion);
                            return true;
                        });
}

// The number getters, by what they give once the camera is gone (nothing
// for Gone::kQuiet).
template <float (Camera::*get)() const, Gone gone>
bool numberGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The 0.0 is reached only with kAllowed, as for rotationFollowSmooth. With kQuiet the call has
    // already ended with undefined, and with kReported it has already failed.
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments", gone), [](VxJsCall& call, Camera* camera) {
        return call.giveNumber(camera != nullptr ? static_cast<double>((camera->*get)()) : 0.0);
    });
}

// The number setters; `gone` says what happens once the camera is gone.
template <void (Camera::*set)(float), Gone gone>
bool numberSetter(JSContext* cx, unsigned argc, JS::Value* vp, const char* message)
{
    // The message makes this a fourth parameter, which a script native cannot have. That is why
    // each number setter below is a small function of its own, while numberGetter goes into the
    // table directly.
    return Natives::set<set>(cx, argc, vp, expecting(1, message, gone));
}

bool setRotationFollowSmooth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Smoothing and field of view are ignored without an error once the camera is gone, so a
    // script that still updates them keeps running.
    return numberSetter<&Camera::setRotationFollowSmooth, Gone::kQuiet>(cx, argc, vp, "expecting 1 argument - float");
}

bool setFieldOfView(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return numberSetter<&Camera::setFieldOfView, Gone::kQuiet>(cx, argc, vp, "expecting 1 argument - float");
}

bool setOrthoScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Unlike the two setters above, this one and the two plane setters fail with "null reference"
    // when the camera is gone, so a script must not call them after that.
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
    // The type read from the script follows from the parameter of setPositionFollow. Changing that
    // parameter changes which script values are accepted, and a type that `read` does not know
    // will not compile.
    return Natives::set<&Camera::setPositionFollow>(
        cx, argc, vp, expecting(1, "expecting 1 argument - String (name of follow attribute)", Gone::kQuiet));
}

// The follow vectors, stored unscaled.
template <const engine::Vec3& (Camera::*get)() const>
bool followGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The member returns a reference, but the script gets a new JSVec3 on each call, made from the
    // value at that moment.
    return Natives::get<get>(cx, argc, vp, expecting(0, "expecting 0 arguments", Gone::kReported));
}

// A Vec3 object (whatever the count), x, y, z, or (0, 0, 0) for one value
// that is not an object.
template <void (Camera::*set)(const engine::Vec3&)>
bool followSetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Two arguments are refused, since failsUnlessEither(1, 3) leaves out the count in between.
    // The entry keeps the default for a camera that is gone, so the call then reports "null
    // reference".
    return Natives::run(cx, argc, vp,
                        VxJsCall::failsUnlessEither(1, 3, "expecting 1 or 3 arguments - x, y, z or Vec3 obj"),
                        [](VxJsCall& call, Camera* camera) {
                            engine::Vec3 vector(0.0f, 0.0f, 0.0f);
                            // An object in first place decides alone: for (v, 8, 9) only v is
                            // read. Otherwise (1, 2, 3) gives that vector, and a single 7 or null
                            // matches neither branch and sets (0, 0, 0). The count is tested
                            // before readPoint, because a single number would otherwise be taken
                            // as x.
                            if (call.args[0].isObject()) {
                                if (!jsValueToVec3(call.cx, call.args[0], &vector)) {
                                    return false;
                                }
                            } else if (call.args.length() == 3 && !readPoint(call, &vector)) {
                                return false;
                            }
                            (camera->*set)(vector);
                            return true;
                        });
}

bool setProjection(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The value goes to the camera as read, with no range check here.
    return Natives::set<&Camera::setProjection>(cx, argc, vp,
                                                expecting(1, "expecting 1 argument - projection", Gone::kReported));
}

bool projection(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The return type has to be one that `give` handles; an enum, for instance, would stop at its
    // static assertion.
    return Natives::get<&Camera::projection>(cx, argc, vp, expecting(0, "expecting 0 arguments", Gone::kReported));
}

// Window points reach the camera measured from the window's bottom, as
// scripts see them (y growing upwards).
constexpr bool kFromBottom = true;

bool screenToWorld(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Another count only logs the message and returns undefined, so the script goes on, unlike in
    // the neighbouring natives, where it raises an error.
    return Natives::run(cx, argc, vp, {2, 3, "expecting 2 or 3 arguments - x, y, z[optional]", VxJsCall::Count::kWarn},
                        [](VxJsCall& call, Camera* camera) {
                            engine::Vec3 point;
                            // With two arguments z is 0. The `&&` keeps the camera from being
                            // asked when a number could not be read, and the result is given
                            // without dividing by kScale.
                            return readPoint(call, &point) && call.giveVec3(camera->screenToWorld(point, kFromBottom));
                        });
}

bool worldToScreen(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Three numbers go in and a JSVec2 comes out. As in screenToWorld, kScale is not applied here,
    // so any change of units is up to the camera's own function.
    return Natives::run<float, float, float>(
        cx, argc, vp, expecting(3, "expecting 3 arguments - x,y,z", Gone::kReported),
        [](VxJsCall& call, Camera* camera, float x, float y, float z) {
            return call.giveVec2(camera->worldToScreen(engine::Vec3(x, y, z), kFromBottom));
        });
}

bool screenRay(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(1, "expecting 1 arguments - pos", Gone::kReported),
                        [](VxJsCall& call, Camera* camera) {
                            engine::Vec2 point(0.0f, 0.0f);
                            // A value that is not an object is no error: the ray then goes through
                            // the window point (0, 0). Only an object that cannot be read as a
                            // Vec2 fails the call.
                            if (call.args[0].isObject() && !jsValueToVec2(call.cx, call.args[0], &point)) {
                                return false;
                            }
                            return giveRay(call, camera->screenRay(point, kFromBottom));
                        });
}

bool screenCenterRay(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, expecting(0, "expecting 0 arguments", Gone::kReported), [](VxJsCall& call, Camera* camera) {
            // The size is asked for on each call, so a resized window is followed. For a window of
            // 800 by 600 the point is (400, 300), which is the middle whether y is counted from
            // the bottom or the top.
            const engine::Size window = engine::Director::getInstance()->getWinSize();
            return giveRay(call,
                           camera->screenRay(engine::Vec2(window.width * 0.5f, window.height * 0.5f), kFromBottom));
        });
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The number in an entry is only the `length` that scripts see on the function; the counts really
// accepted are in the natives, so setPosition shows 3 and still takes 2. Templates with a comma in
// their arguments need the extra parentheses, or the macro would split them. JS_FS_END must stay
// last, as it marks the end of the table.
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
    JS_FN("rotationFollowSmooth", (numberGetter<&Camera::rotationFollowSmooth, Gone::kAllowed>), 0, kAttrs),
    JS_FN("setRotationFollowSmooth", setRotationFollowSmooth, 1, kAttrs),
    JS_FN("setPositionFollow", setPositionFollow, 1, kAttrs),
    JS_FN("followForce", followGetter<&Camera::followForce>, 0, kAttrs),
    JS_FN("setFollowForce", followSetter<&Camera::setFollowForce>, 1, kAttrs),
    JS_FN("followOffset", followGetter<&Camera::followOffset>, 0, kAttrs),
    JS_FN("setFollowOffset", followSetter<&Camera::setFollowOffset>, 1, kAttrs),
    JS_FN("followThreshold", followGetter<&Camera::followThreshold>, 0, kAttrs),
    JS_FN("setFollowThreshold", followSetter<&Camera::setFollowThreshold>, 1, kAttrs),
    JS_FN("setFieldOfView", setFieldOfView, 1, kAttrs),
    JS_FN("fieldOfView", (numberGetter<&Camera::fieldOfView, Gone::kQuiet>), 0, kAttrs),
    JS_FN("setOrthoScale", setOrthoScale, 1, kAttrs),
    JS_FN("orthoScale", (numberGetter<&Camera::orthoScale, Gone::kReported>), 0, kAttrs),
    JS_FN("setNearPlane", setNearPlane, 1, kAttrs),
    JS_FN("nearPlane", (numberGetter<&Camera::nearPlane, Gone::kReported>), 0, kAttrs),
    JS_FN("setFarPlane", setFarPlane, 1, kAttrs),
    JS_FN("farPlane", (numberGetter<&Camera::farPlane, Gone::kReported>), 0, kAttrs),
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
    // Rooted because the calls that follow may run the garbage collector, which could otherwise
    // move or free the prototype.
    JS::RootedObject prototype(
        cx, VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, kFunctions, nullptr, nullptr));
    if (!prototype) {
        return false;
    }
    // The wrapper class is never declared on the global object, so the prototype kept here is
    // where its objects get the camera functions from. Without a controller this step is skipped
    // and init still succeeds.
    if (VxScriptController* host = VxScriptController::fromContext(cx)) {
        host->keepPrototype(&kWrapperClass, prototype);
    }
    return true;
}

JSObject* VxJsCamera::wrap(JSContext* cx, VxEntityCameraCc* camera)
{
    // Makes an object of the wrapper class, so jsClass() does not match it; use isCamera to
    // recognise both kinds.
    return VxJsWrapper::wrapRef(cx, &kWrapperClass, camera);
}

bool VxJsCamera::isCamera(JSObject* object)
{
    // Tells the kind of object only. A camera that is already gone still passes, so check the
    // result of nativeOf before using it.
    return object != nullptr && (JS::GetClass(object) == &kClass || JS::GetClass(object) == &kWrapperClass);
}

VxEntityCameraCc* VxJsCamera::nativeOf(JSObject* object)
{
    // The two kinds store different pointers, so the class has to be tested before the cast. A
    // wrapper gives an engine object, and the dynamic cast turns one of another type, or null,
    // into null.
    if (object != nullptr && JS::GetClass(object) == &kWrapperClass) {
        return dynamic_cast<VxEntityCameraCc*>(VxJsWrapper::refOf(object));
    }
    // A twin stores its camera untyped, so this cast checks nothing: whatever fills the slot must
    // store exactly a VxEntityCameraCc pointer.
    return static_cast<VxEntityCameraCc*>(VxJsClass::privateOf(object, &kClass));
}
