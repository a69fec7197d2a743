/*
 * Gives scripts their handle on a scene entity: placement, look, components, hierarchy, camera and
 * bounds. Nearly every function runs through one call wrapper, which checks the argument count,
 * finds the native entity behind `this` and converts the typed arguments before the lambda runs.
 * Lambdas return true for a finished call and false for a failed one. Positions are scaled between
 * script units and node units at this border, and changes of position or rotation are passed on to
 * a dynamic physics body. The class methods at the end serve other native code as well, above all
 * for moving a node under a new parent.
 */
#include "bindings/VxJsEntity.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsCamera.h"
#include "bindings/VxJsClass.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCameraCc.h"

#include "behaviours/world3d/VxComponentAnimation.h"
#include "behaviours/world3d/VxComponentAnimation3D.h"
#include "behaviours/world3d/VxComponentCollision.h"
#include "behaviours/world3d/VxComponentLabel.h"
#include "behaviours/world3d/VxComponentPhysics3D.h"
#include "behaviours/world3d/VxComponentTrail.h"
#include "bindings/VxComponentScript.h"
#include "bindings/VxJsConversions.h"
#include "components/VxComponent.h"
#include "core/VxLineRate.h"
#include "core/VxLog.h"
#include "engine/base/Color3B.h"
#include "engine/base/Color4F.h"
#include "engine/math/Vec3.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetActor.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "player/world2d/VxPAnimationObject.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/path/VxScenePath.h"
#include "scene3d/physics/VxPhysicsGuard3D.h"

#include <js/Array.h>
#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const JSClass kClass = {"Entity", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxEntityAssetCc, VxEntityCc>(&kClass);

// Positions cross to scripts in script units: node units divided by this.
constexpr float kUnit = VxEntityCc::kNodeUnitsPerModelUnit;

// The common rule: a wrong count reports the message and fails, a gone
// entity reports "null reference" and fails.
constexpr VxJsCall::Entry expecting(unsigned count, const char* message)
{
    return VxJsCall::fails(count, message, true);
}

using Natives = VxJsCall::Of<VxEntityAssetCc, &kClass>;

// A dynamic body follows the node at once.
void syncPhysics(VxEntityAssetCc* entity)
{
    // The cast gives null both for an entity without a physics component and for one of another
    // kind, so callers need no check of their own. Bodies of any type but "kDynamic" are left
    // alone here.
    auto* physics = dynamic_cast<VxComponentPhysics3D*>(entity->physics3DComponent());
    if (physics != nullptr && physics->type() == "kDynamic") {
        physics->syncBodyTransform();
    }
}

// The line of a call refused with the value it was given, at most once a
// second per call (a script may repeat it every frame), naming the entity.
void logRefused(VxLineRate& refusals, const VxEntityCc& entity, const char* call, const engine::Vec3& value,
                const char* why)
{
    // Every refusal is counted, including those that print nothing, so the next line can tell how
    // many were held back. A count of 0 means that no line is due yet.
    const std::size_t refused = refusals.count();
    if (refused == 0) {
        return;
    }
    // An entity can be without a model; the line then says just "entity" in place of the class, id
    // and name.
    const std::shared_ptr<VxModelEntity> model = entity.model();
    const std::string who = model
                                ? model->className() + " " + std::to_string(model->id()) + " \"" + model->name() + "\""
                                : std::string("entity");
    log("[Entity] %s: %s(%g, %g, %g) refused: %s (%zu refused since the last line)", who.c_str(), call,
        static_cast<double>(value.x), static_cast<double>(value.y), static_cast<double>(value.z), why, refused);
}

// The array of one slot per entry, the twins packed from index 0. The twins
// come rooted: making the array may collect, and a collection moves the
// young ones.
bool setPacked(JSContext* cx, const JS::CallArgs& args, JS::HandleValueArray twins, std::size_t slots)
{
    // The array gets its full length at once and only the first places are filled. With 5 slots
    // and 3 twins its length is 5, indices 0 to 2 hold twins, and 3 and 4 are holes that read as
    // undefined. Scripts that walk the whole length have to expect that.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, slots));
    if (array == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < twins.length(); ++i) {
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), twins[i])) {
            return false;
        }
    }
    args.rval().setObject(*array);
    return true;
}

// The position is relative to the parent node. Dividing by kUnit here undoes the multiplication in
// setPosition, so a script reads back the units it wrote.
bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, expecting(0, "expecting 0 arguments"),
        [](VxJsCall& call, VxEntityAssetCc* entity) { return call.giveVec3OrNull(entity->getPosition3D() / kUnit); });
}

bool worldPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            // Elements 12 to 14 of the column-major matrix are its translation,
                            // here the entity's origin after all parent transforms. It is in node
                            // units, hence the division.
                            const engine::Mat4 world = entity->getNodeToWorldTransform();
                            return call.giveVec3OrNull(engine::Vec3(world.m[12], world.m[13], world.m[14]) / kUnit);
                        });
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<VxJsFinite, VxJsFinite, VxJsFinite>(
        cx, argc, vp, expecting(3, "expecting 3 arguments - x,y,z position"),
        [](VxJsCall&, VxEntityAssetCc* entity, VxJsFinite x, VxJsFinite y, VxJsFinite z) {
            const engine::Vec3 value(x.value, y.value, z.value);
            // The check runs on the script's units, before the scaling, so its limit is not
            // affected by kUnit.
            if (!VxPhysicsGuard3D::usable(value, VxPhysicsGuard3D::kLength)) {
                // The physics world cannot place it: the entity stays where it is.
                static VxLineRate refusals;
                logRefused(refusals, *entity, "setPosition", value, "a coordinate beyond 1e6 m");
                // A refusal counts as a successful call: the script gets no exception and can
                // learn of it only by reading the position again. The static counter is shared by
                // all entities, so the logged name belongs to the one whose refusal happened to
                // print.
                return true;
            }
            entity->setPosition3D(value * kUnit);
            // This has to follow the move, because the body takes its transform from the node. In
            // the other order it would be given the old place.
            syncPhysics(entity);
            return true;
        });
}

// Angles cross as they are; only lengths are divided by kUnit.
bool rotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, expecting(0, "expecting 0 arguments"),
        [](VxJsCall& call, VxEntityAssetCc* entity) { return call.giveVec3OrNull(entity->getRotation3D()); });
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<VxJsFinite, VxJsFinite, VxJsFinite>(
        cx, argc, vp, expecting(3, "expecting 3 arguments - x,y,z rotation"),
        [](VxJsCall&, VxEntityAssetCc* entity, VxJsFinite x, VxJsFinite y, VxJsFinite z) {
            // Folding keeps each angle within -360 to 360 without changing the direction: a
            // script's 450 reaches the node as -270. The body is synced afterwards, as it copies
            // the node.
            entity->setRotation3D(foldRotation(engine::Vec3(x.value, y.value, z.value)));
            syncPhysics(entity);
            return true;
        });
}

// The getters of a value handed over as a new object (null when it cannot
// be made).
template <auto get, auto toJs>
bool objectGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // `get` is a member function of the entity and `toJs` the converter for its result, so one
    // template serves the quaternion, matrix and box getters. A converter that gives null makes
    // the script see null, not an exception.
    return Natives::run(
        cx, argc, vp, expecting(0, "expecting 0 arguments"),
        [](VxJsCall& call, VxEntityAssetCc* entity) { return call.giveObjectOrNull(toJs(call.cx, (entity->*get)())); });
}

bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(1, "expecting 1 argument - Quaternion"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            engine::Quaternion quaternion;
                            // The reader has already raised the error when it returns false, so
                            // the lambda only passes the failure on. The entity is not touched
                            // until all four components have been read.
                            if (!readRotationArgument(call.cx, call.args[0], &quaternion)) {
                                return false;
                            }
                            entity->setRotationQuat(quaternion);
                            syncPhysics(entity);
                            return true;
                        });
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, expecting(0, "expecting 0 arguments"), [](VxJsCall& call, VxEntityAssetCc* entity) {
            // Factors have no unit, so they cross unscaled.
            return call.giveVec3OrNull(engine::Vec3(entity->getScaleX(), entity->getScaleY(), entity->getScaleZ()));
        });
}

bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<float, float, float>(
        cx, argc, vp, expecting(3, "expecting 3 arguments - x,y,z scale"),
        [](VxJsCall&, VxEntityAssetCc* entity, float x, float y, float z) {
            // The arguments are taken as plain floats, so a NaN or an infinity gets this far and
            // is refused here with a log line. All three factors are checked together: one bad
            // factor keeps the other two from being applied.
            if (!VxPhysicsGuard3D::usable(engine::Vec3(x, y, z), VxPhysicsGuard3D::kFactor)) {
                // A body's shape cannot take it: the entity keeps its scale.
                static VxLineRate refusals;
                logRefused(refusals, *entity, "setScale", engine::Vec3(x, y, z),
                           "a factor that is not finite or beyond 1e6");
                return true;
            }
            entity->setScaleX(x);
            entity->setScaleY(y);
            entity->setScaleZ(z);
            return true;
        });
}

bool setAdditionalTransform(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(1, "expecting 1 arguments, Transformation Matrix"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            engine::Mat4 matrix;
                            if (!jsValueToMat4(call.cx, call.args[0], &matrix)) {
                                // A wrong value leaves the entity's transform as it was; the
                                // matrix is handed on only after it was copied from a real Mat4
                                // instance.
                                return VxJsClass::warn(call.cx, call.args, "input is not Mat4");
                            }
                            entity->setAdditionalTransform(matrix);
                            return true;
                        });
}

bool component(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<std::string>(cx, argc, vp, expecting(1, "expecting 1 arguments. name of a componnet"),
                                     [](VxJsCall& call, VxEntityAssetCc* entity, const std::string& name) {
                                         // The lookup result goes through twinValue, so a null
                                         // component and a component without a twin both reach the
                                         // script as null.
                                         return call.giveValue(twinValue(entity->component(name)));
                                     });
}

bool components(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            JS::RootedValueVector twins(call.cx);
                            for (VxComponent* each : entity->components()) {
                                const JS::Value twin = twinValue(each);
                                // Components without a twin are skipped here but still counted in
                                // the size below. Four components of which three have twins give
                                // an array of length 4 whose last place is empty. A failed append
                                // means memory ran out, and the call fails.
                                if (twin.isObject() && !twins.append(twin)) {
                                    return false;
                                }
                            }
                            return setPacked(call.cx, call.args, twins, entity->components().size());
                        });
}

bool createComponent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<std::string, std::string>(
        cx, argc, vp, expecting(2, "expecting 2 arguments - type, name"),
        [](VxJsCall& call, VxEntityAssetCc* entity, const std::string& kind, const std::string& name) {
            // The script passes the type first and the name second. When no component comes back,
            // or it has no twin, the script gets null.
            return call.giveValue(twinValue(entity->addComponent(kind, name)));
        });
}

bool removeComponent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, expecting(1, "expecting 1 arguments - component"), [](VxJsCall& call, VxEntityAssetCc* entity) {
            // The argument's type is tested first because toObject may only be called on an object
            // value. A number, a string or null therefore ends in the same "null reference" error
            // as an object with no component behind it.
            VxComponent* removed =
                call.args[0].isObject() ? VxJsClass::nativeAs<VxComponent>(&call.args[0].toObject()) : nullptr;
            if (removed == nullptr) {
                return VxJsClass::fail(call.cx, "null reference");
            }
            // A physics component is left in place, yet the call still succeeds, so a script
            // cannot tell from the result that nothing was removed.
            if (dynamic_cast<VxComponentPhysics3D*>(removed) == nullptr) {
                entity->removeComponent(removed);
            }
            return true;
        });
}

bool physics(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments. "),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            return call.giveValue(twinValue(entity->physics3DComponent()));
                        });
}

bool forceInit(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"), [](VxJsCall&, VxEntityAssetCc* entity) {
        entity->forceInit();
        return true;
    });
}

// The entity's 3D model components.
std::vector<VxComponentAnimation3D*> models(const VxEntityAssetCc* entity)
{
    return entity->animation3DComponents();
}

// The entity's 2D animation components, in container order.
std::vector<VxComponentAnimation*> animations(const VxEntityAssetCc* entity)
{
    // The list is built anew on each call and holds plain pointers owned elsewhere. Use it within
    // the call and do not keep it, since components can be removed later.
    std::vector<VxComponentAnimation*> found;
    for (VxComponent* component : entity->components()) {
        if (auto* animation = dynamic_cast<VxComponentAnimation*>(component)) {
            found.push_back(animation);
        }
    }
    return found;
}

bool setTexture(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(1, "expecting 3 arguments - name of the texture"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            std::string texture;
                            const std::vector<VxComponentAnimation3D*> found = models(entity);
                            // Only the first model gets the texture. A value that is not a string,
                            // or an entity without a model, makes the call do nothing and still
                            // succeed.
                            if (call.args[0].isString() && !found.empty()) {
                                if (!VxJsClass::toText(call.cx, call.args, 0, &texture)) {
                                    return false;
                                }
                                found.front()->setTexture(texture);
                            }
                            return true;
                        });
}

bool setColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The entry is written out because this function takes a range of 3 to 4 arguments, which
    // `expecting` with its single count cannot say.
    const VxJsCall::Entry entry = {3, 4, "expecting 3 (4) arguments - r,g,b (alpha optional)", VxJsCall::Count::kFail,
                                   true};
    return Natives::run<float, float, float>(cx, argc, vp, entry,
                                             [](VxJsCall& call, VxEntityAssetCc* entity, float r, float g, float b) {
                                                 float alpha = 255.0f;
                                                 // The wrapper converts just the three typed
                                                 // arguments, so the fourth is read by hand, and only
                                                 // when it was passed. Without it alpha is 255, so
                                                 // setColor(255, 0, 0) also resets an opacity that
                                                 // setOpacity had lowered on a model.
                                                 if (call.args.length() == 4 && !call.read(3, &alpha)) {
                                                     return false;
                                                 }
                                                 const engine::Color4F colour(r, g, b, alpha);
                                                 for (VxComponentAnimation3D* model : models(entity)) {
                                                     model->setColor(colour);
                                                 }
                                                 for (VxComponentAnimation* animation : animations(entity)) {
                                                     animation->setColor(colour);
                                                 }
                                                 return true;
                                             });
}

bool setOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<float>(cx, argc, vp, expecting(1, "expecting 1 arguments - alpha "),
                               [](VxJsCall&, VxEntityAssetCc* entity, float alpha) {
                                   for (VxComponentAnimation3D* model : models(entity)) {
                                       // The colour is read back and only its alpha replaced, so
                                       // each model keeps its own red, green and blue. The
                                       // script's 0 to 1 is stretched to the 0 to 255 of the
                                       // colour: 0.5 is stored as 127.5.
                                       engine::Color4F colour = model->color();
                                       colour.a = alpha * 255.0f;
                                       model->setColor(colour);
                                   }
                                   for (VxComponentAnimation* animation : animations(entity)) {
                                       // The 2D node takes the opacity as the script gave it,
                                       // without the factor of 255. An animation whose node is
                                       // missing or of another type is skipped.
                                       if (auto* node = dynamic_cast<VxPAnimationObject*>(animation->animationNode())) {
                                           node->setOpacity(alpha);
                                       }
                                   }
                                   return true;
                               });
}

bool color(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            // White is the answer for an entity without a 3D model, even when it
                            // has 2D animations, as only the first model is asked.
                            engine::Color3B colour(255, 255, 255);
                            const std::vector<VxComponentAnimation3D*> found = models(entity);
                            if (!found.empty()) {
                                const engine::Color4F& first = found.front()->color();
                                auto channel = [](float value) {
                                    // The value is cut to an integer and clamped before it is
                                    // narrowed to a byte, so it cannot wrap around: 127.9 gives
                                    // 127, 300 gives 255 rather than 44, and -5 gives 0.
                                    return static_cast<uint8_t>(std::clamp(VxJsClass::truncateToInt(value), 0, 255));
                                };
                                colour = engine::Color3B(channel(first.r), channel(first.g), channel(first.b));
                            }
                            return call.giveObjectOrNull(color3BToJs(call.cx, colour));
                        });
}

template <bool receive>
bool setShadows(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(1, "expecting 1 arguments - bool"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            // One template makes both setReceiveShadows and setCastShadows; its
                            // flag is fixed at compile time by the function table. The setting
                            // goes to all 3D models of the entity, and without a model nothing
                            // happens.
                            const bool on = VxJsClass::toFlag(call.args, 0);
                            for (VxComponentAnimation3D* model : models(entity)) {
                                if (receive) {
                                    model->setReceiveShadows(on, true);
                                } else {
                                    model->setCastShadow(on);
                                }
                            }
                            return true;
                        });
}

bool globalDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            // The sign is turned here and again in setGlobalDepth, so the two must
                            // change together: a depth of 5 is stored as a Z order of -5 and read
                            // back as 5. A greater depth thus draws earlier.
                            return call.giveNumber(static_cast<double>(-entity->getGlobalZOrder()));
                        });
}

bool setGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<float>(cx, argc, vp, expecting(1, "expecting 1 arguments - z"),
                               [](VxJsCall&, VxEntityAssetCc* entity, float depth) {
                                   // The entity takes the order only in a scene that draws in
                                   // 2D only; an entity without a scene keeps its own.
                                   if (entity->scene() != nullptr) {
                                       entity->setGlobalZOrder(-depth);
                                   }
                                   return true;
                               });
}

bool levelName(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            VxScreenScene3D* scene = entity->scene();
                            // Each link may be absent: an entity without a scene, or a scene
                            // without a path, gives an empty string and not an error.
                            VxScenePath* path = scene != nullptr ? scene->scenePath() : nullptr;
                            JSString* text = VxJsClass::textToString(
                                call.cx, path != nullptr ? path->levelNameOfSector(entity->sectorId()) : std::string());
                            // Null here means the string itself could not be made, so the call has
                            // to fail instead of setting a result.
                            if (text == nullptr) {
                                return false;
                            }
                            call.args.rval().setString(text);
                            return true;
                        });
}

bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&VxEntityAssetCc::setVisible>(cx, argc, vp, expecting(1, "expecting 1 arguments - on / off"));
}

bool isVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::get<&VxEntityAssetCc::isVisible>(cx, argc, vp, expecting(0, "expecting 0 arguments"));
}

bool setAnimate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&VxEntityAssetCc::setAnimated>(cx, argc, vp, expecting(1, "expecting 1 arguments - on / off"));
}

bool children(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            // The twins are collected in a rooted vector because the later ones,
                            // and the array itself, are added while the earlier ones must stay
                            // alive and be updated if a collection moves them.
                            JS::RootedValueVector twins(call.cx);
                            for (engine::Node* child : entity->getChildren()) {
                                auto* asset = dynamic_cast<VxEntityAssetCc*>(child);
                                // Child nodes that are not asset entities are skipped but still
                                // counted in the length. Unlike in components, an asset entity
                                // without a twin is appended as null, so a null can stand between
                                // two twins.
                                if (asset != nullptr && !twins.append(twinValue(asset))) {
                                    return false;
                                }
                            }
                            return setPacked(call.cx, call.args, twins, entity->getChildren().size());
                        });
}

bool parent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::anyCount(), [](VxJsCall& call, VxEntityAssetCc* entity) {
        // The cast turns a missing parent, and a parent node that is no entity, into null for the
        // script. Any argument count is accepted here.
        return call.giveValue(twinValue(dynamic_cast<VxEntityCc*>(entity->getParent())));
    });
}

bool addChild(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, expecting(1, "expecting 1 arguments - child"),
        [](VxJsCall& call, VxEntityAssetCc* entity) { return VxJsEntity::addChildTo(call.cx, call.args, entity); });
}

bool linkedEntities(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            // The list is fetched once and used for both the loop and the length,
                            // so the two agree. As in children, other entity kinds are left out
                            // but leave empty places at the end.
                            const std::vector<VxEntityCc*> linked = entity->linkedEntities();
                            JS::RootedValueVector twins(call.cx);
                            for (VxEntityCc* each : linked) {
                                auto* asset = dynamic_cast<VxEntityAssetCc*>(each);
                                if (asset != nullptr && !twins.append(twinValue(asset))) {
                                    return false;
                                }
                            }
                            return setPacked(call.cx, call.args, twins, linked.size());
                        });
}

// An interface entity sees the shown interface screen's camera, any other
// entity its scene's main camera; null without one.
bool camera(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(
        cx, argc, vp, expecting(0, "expecting 0 arguments"), [](VxJsCall& call, VxEntityAssetCc* entity) {
            VxEntityCameraCc* found = nullptr;
            VxPScreenUi* shown =
                entity->isInterfaceEntity() ? VxNavigationController::getInstance()->uiScreen() : nullptr;
            // The scene is asked only when there is no shown interface screen to ask. An interface
            // entity whose shown screen has no camera gets null and does not fall back to the
            // scene's camera, while one without a shown screen does use the scene.
            if (shown != nullptr) {
                found = shown->uiCameraEntity();
            } else if (VxScreenScene3D* scene = entity->scene()) {
                found = scene->camera();
            }
            if (found == nullptr) {
                return call.giveValue(JS::NullValue());
            }
            return call.giveObject(VxJsCamera::wrap(call.cx, found));
        });
}

bool remove(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"), [](VxJsCall&, VxEntityAssetCc* entity) {
        entity->remove();
        return true;
    });
}

bool isRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // This does not go through Natives::run, which reports an error for a gone entity: a gone
    // entity is the very case that this function must be able to answer.
    return VxJsClass::isRemoved(cx, args, &kClass);
}

bool addRemoveCallback(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - callback function"),
                               [](VxJsCall& call) {
                                   if (call.args[0].isNull() || !VxJsClass::thisIsOf(call.args, {&kClass}) ||
                                       VxJsEntity::nativeOf(&call.args.thisv().toObject()) == nullptr) {
                                       return VxJsClass::failSilently(call.cx);
                                   }
                                   call.args.rval().setUndefined();
                                   return true;
                               });
}

std::shared_ptr<VxModelAsset> assetOf(const VxEntityAssetCc* entity)
{
    // Null comes back both when the entity has no model and when its model has no asset, so
    // callers test one pointer for both cases.
    const std::shared_ptr<VxModelEntityAsset> model = entity->entityModel();
    return model ? model->asset() : nullptr;
}

bool name(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            const std::shared_ptr<VxModelAsset> asset = assetOf(entity);
                            // This is the name of the asset, not the entity's own name as
                            // logRefused prints it, so entities made from the same asset share it.
                            // Without an asset the script gets an empty string.
                            return call.giveText(asset ? asset->name() : std::string());
                        });
}

bool isCharacter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, expecting(0, "expecting 0 arguments"),
                        [](VxJsCall& call, VxEntityAssetCc* entity) {
                            const std::shared_ptr<VxModelAsset> asset = assetOf(entity);
                            // An entity without an asset answers false; the hash is read only
                            // after the pointer was tested. The comparison is for equality with
                            // the actor type's hash.
                            return call.giveFlag(asset && asset->typeHash() == VxModelAssetActor::staticTypeHash());
                        });
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The number in each row is only the `length` that scripts see on the function. The accepted
// counts are checked inside the natives, so setColor shows 3 and takes 3 or 4. Template natives
// with several arguments stand in parentheses, since the macro would otherwise split them at the
// comma. The end marker must stay last, because the engine reads the table up to it.
const JSFunctionSpec kFunctions[] = {
    JS_FN("position", position, 0, kAttrs),
    JS_FN("worldPosition", worldPosition, 0, kAttrs),
    JS_FN("setPosition", setPosition, 3, kAttrs),
    JS_FN("rotation", rotation, 0, kAttrs),
    JS_FN("setRotation", setRotation, 3, kAttrs),
    JS_FN("rotationQuat", (objectGetter<&VxEntityAssetCc::getRotationQuat, quaternionToJs>), 0, kAttrs),
    JS_FN("setRotationQuat", setRotationQuat, 1, kAttrs),
    JS_FN("scale", scale, 0, kAttrs),
    JS_FN("setScale", setScale, 3, kAttrs),
    JS_FN("transform", (objectGetter<&VxEntityAssetCc::getNodeToParentTransform, mat4ToJs>), 0, kAttrs),
    JS_FN("setAdditionalTransform", setAdditionalTransform, 1, kAttrs),
    JS_FN("component", component, 1, kAttrs),
    JS_FN("components", components, 0, kAttrs),
    JS_FN("createComponent", createComponent, 2, kAttrs),
    JS_FN("removeComponent", removeComponent, 1, kAttrs),
    JS_FN("physics", physics, 1, kAttrs),
    JS_FN("forceInit", forceInit, 0, kAttrs),
    JS_FN("setTexture", setTexture, 1, kAttrs),
    JS_FN("setColor", setColor, 3, kAttrs),
    JS_FN("setOpacity", setOpacity, 1, kAttrs),
    JS_FN("color", color, 0, kAttrs),
    JS_FN("setVisible", setVisible, 1, kAttrs),
    JS_FN("isVisible", isVisible, 0, kAttrs),
    JS_FN("setReceiveShadows", setShadows<true>, 1, kAttrs),
    JS_FN("setCastShadows", setShadows<false>, 1, kAttrs),
    JS_FN("setAnimate", setAnimate, 1, kAttrs),
    JS_FN("globalDepth", globalDepth, 0, kAttrs),
    JS_FN("setGlobalDepth", setGlobalDepth, 1, kAttrs),
    JS_FN("children", children, 0, kAttrs),
    JS_FN("parent", parent, 0, kAttrs),
    JS_FN("addChild", addChild, 1, kAttrs),
    JS_FN("linkedEntities", linkedEntities, 0, kAttrs),
    JS_FN("camera", camera, 0, kAttrs),
    JS_FN("remove", remove, 0, kAttrs),
    JS_FN("isRemoved", isRemoved, 0, kAttrs),
    JS_FN("addRemoveCallback", addRemoveCallback, 1, kAttrs),
    JS_FN("name", name, 1, kAttrs),
    JS_FN("isCharacter", isCharacter, 0, kAttrs),
    JS_FN("levelName", levelName, 0, kAttrs),
    JS_FN("localAABB", (objectGetter<&VxEntityAssetCc::localAABB, aabbToJs>), 0, kAttrs),
    JS_FN("transformedAABB", (objectGetter<&VxEntityAssetCc::transformedAABB, aabbToJs>), 0, kAttrs),
    JS_FN("worldAABB", (objectGetter<&VxEntityAssetCc::worldAABB, aabbToJs>), 0, kAttrs),
    JS_FN("transformedOBB", (objectGetter<&VxEntityAssetCc::transformedOBB, obbToJs>), 0, kAttrs),
    JS_FN("worldOBB", (objectGetter<&VxEntityAssetCc::worldOBB, obbToJs>), 0, kAttrs),
    JS_FS_END,
};

} // namespace

bool VxJsEntity::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}

VxEntityCc* VxJsEntity::entityOf(JSObject* object)
{
    // The lookup asks for the base type VxEntityCc, so the result need not be a VxEntityAssetCc;
    // code that needs one has to cast it, as the list functions above do.
    return VxJsClass::nativeAs<VxEntityCc>(object);
}

bool VxJsEntity::isEntityObject(JSObject* object)
{
    return VxJsClass::isOf<VxEntityCc>(object);
}

bool VxJsEntity::toEntity(JSContext* cx, const JS::CallArgs& args, unsigned index, VxEntityCc** out)
{
    return VxJsClass::toNative<VxEntityCc>(cx, args, index, "an Entity", out);
}

bool VxJsEntity::addChildTo(JSContext* cx, const JS::CallArgs& args, engine::Node* parent)
{
    // Null is sorted out before the conversion, so it fails silently and does not reach toEntity.
    // The caller must already have made sure that there is an argument.
    if (args[0].isNull()) {
        return VxJsClass::failSilently(cx);
    }
    VxEntityCc* child = nullptr;
    if (!toEntity(cx, args, 0, &child)) {
        return false;
    }
    // toEntity can succeed and still leave no entity, so the pointer is tested again before
    // reparent, which uses it without a check.
    if (child == nullptr) {
        return VxJsClass::failSilently(cx);
    }
    // reparent refuses before it changes anything, so after this error the child is still in its
    // old place.
    if (!reparent(child, parent)) {
        return VxJsClass::fail(cx, "cannot add an entity to itself or to one of its children");
    }
    return true;
}

bool VxJsEntity::reparent(engine::Node* child, engine::Node* parent)
{
    // The walk starts at the new parent itself, which also catches a node being added to itself.
    // Moving A under its grandchild C visits C, B and then A, finds the child and refuses; without
    // this the hierarchy would become a loop with no root. Both nodes must be non-null, as they
    // are used without a test below.
    for (engine::Node* up = parent; up != nullptr; up = up->getParent()) {
        if (up == child) {
            return false;
        }
    }
    // Taken while the child still hangs under its old parent; after the removal that parent's
    // transform would be missing from it.
    const engine::Mat4 world = child->getNodeToWorldTransform();
    // The local transform is the one that, under the new parent, gives the old world transform
    // again. With an unrotated, unscaled parent at x = 100 and the child at world x = 130, the
    // child gets a local x of 30. With a parent scaled by 2, a child of world scale 1 gets 0.5.
    const engine::Mat4 local = parent->getNodeToWorldTransform().getInversed() * world;
    // Leaving the old parent may drop the last reference to the child and destroy it. This extra
    // one keeps it alive until the new parent has taken it, and the release below gives it back.
    child->retain();
    child->removeFromParent();
    parent->addChild(child);
    child->release();
    engine::Vec3 scale;
    engine::Quaternion rotation;
    engine::Vec3 translation;
    // Only scale, rotation and translation are carried over. A shear, which arises under a rotated
    // parent with uneven scale, has no place in the three parts, so the child's look can change
    // slightly in that case.
    local.decompose(&scale, &rotation, &translation);
    // The matrices are already in node units, so the translation is set directly, without the
    // kUnit factor that setPosition applies to script values.
    child->setPosition3D(translation);
    child->setRotationQuat(rotation);
    child->setScaleX(scale.x);
    child->setScaleY(scale.y);
    child->setScaleZ(scale.z);
    return true;
}
