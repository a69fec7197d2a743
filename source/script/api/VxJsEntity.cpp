/*
 * Gives scripts the class "Entity", whose functions read and change a VxEntityAssetCc through its
 * script twin. Apart from parent, isRemoved and addRemoveCallback, the functions start with enter,
 * which checks the argument count and finds the native entity; they then convert the arguments,
 * act, and leave any result in args.rval(). Returning false ends the script's call as failed. The
 * table kFunctions binds script names to these functions, and init declares the class with it. The
 * VxJsEntity methods at the end look up entities for native code and move them between parents.
 */
#include "script/api/VxJsEntity.h"

#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "script/api/VxJsCamera.h"
#include "script/api/VxJsClass.h"

#include "components/VxComponent.h"
#include "components/world3d/VxComponentAnimation.h"
#include "components/world3d/VxComponentAnimation3D.h"
#include "components/world3d/VxComponentCollision.h"
#include "components/world3d/VxComponentLabel.h"
#include "components/world3d/VxComponentPhysics3D.h"
#include "components/world3d/VxComponentTrail.h"
#include "engine/base/Color3B.h"
#include "engine/base/Color4F.h"
#include "engine/math/Vec3.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelAssetActor.h"
#include "player/world2d/VxPAnimationObject.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/path/VxScenePath.h"
#include "script/api/VxComponentScript.h"
#include "script/api/VxJsConversions.h"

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

// The address of this object is the class's identity: enter, nativeOf and isRemoved pass it on to
// tell an Entity from objects of other classes. The reserved slot is the place for the link to the
// native object.
const JSClass kClass = {"Entity", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};

// Positions cross to scripts in script units: node units divided by this.
constexpr float kUnit = 50.0f;

// The start of a native under the common rule: a wrong count reports the
// message and fails, a gone entity reports "null reference" and fails.
VxEntityAssetCc* enter(JSContext* cx, const JS::CallArgs& args, unsigned count, const char* message)
{
    // Checked first, so that after enter a function may read args[0] to args[count - 1] without a
    // check of its own. The match is exact: for a count of 3, both 2 and 4 arguments fail.
    if (args.length() != count) {
        VxJsClass::fail(cx, message);
        return nullptr;
    }
    // Functions that only change something return true without touching rval() again, so this is
    // what the script gets from them. Functions with a result overwrite it.
    args.rval().setUndefined();
    return VxJsClass::nativeThis<VxEntityAssetCc>(cx, args, &kClass);
}

// A dynamic body follows the node at once.
void syncPhysics(VxEntityAssetCc* entity)
{
    // An entity without a physics component gives null here and is passed over, as is a body of
    // any type other than "kDynamic". Call this after the node has been changed, since the body is
    // brought in line with the node.
    auto* physics = dynamic_cast<VxComponentPhysics3D*>(entity->physics3DComponent());
    if (physics != nullptr && physics->type() == "kDynamic") {
        physics->syncBodyTransform();
    }
}

bool setVec3(JSContext* cx, const JS::CallArgs& args, const engine::Vec3& vector)
{
    // When the vector object cannot be made, the script gets null and the call still succeeds,
    // because vec3ToJs has already reported the error.
    args.rval().setObjectOrNull(vec3ToJs(cx, vector));
    return true;
}

// The array of one slot per entry, the twins packed from index 0.
bool setPacked(JSContext* cx, const JS::CallArgs& args, const std::vector<JS::Value>& twins, std::size_t slots)
{
    // The array is made with its full length at once, so slots without a twin stay as holes that
    // read as undefined. For example, 5 slots and 3 twins give length 5, with indexes 0 to 2
    // filled. There must be no more twins than slots if the length is to stay as given.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, slots));
    if (array == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < twins.size(); ++i) {
        JS::RootedValue twin(cx, twins[i]);
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), twin)) {
            return false;
        }
    }
    args.rval().setObject(*array);
    return true;
}

bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    // A node at x = 100 is reported as x = 2. The position is relative to the parent;
    // worldPosition gives the one in the world.
    return entity != nullptr && setVec3(cx, args, entity->getPosition3D() / kUnit);
}

bool worldPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    const engine::Mat4 world = entity->getNodeToWorldTransform();
    // Elements 12, 13 and 14 hold the translation of the column-major matrix. A world translation
    // of (250, 0, -100) is reported as (5, 0, -2).
    return setVec3(cx, args, engine::Vec3(world.m[12], world.m[13], world.m[14]) / kUnit);
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 3, "expecting 3 arguments - x,y,z position");
    float xyz[3] = {};
    // A null entity ends the test before any argument is converted, so the error raised by enter
    // stays the only one. The node moves only when all three numbers have been read.
    if (entity == nullptr || !VxJsClass::toFloats(cx, args, 0, 3, true, xyz)) {
        return false;
    }
    // The reverse of position(): an x of 2 from the script becomes 100 on the node.
    entity->setPosition3D(engine::Vec3(xyz[0], xyz[1], xyz[2]) * kUnit);
    syncPhysics(entity);
    return true;
}

bool rotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    // Angles are in degrees and are not divided by kUnit. After a setRotation beyond a full turn,
    // the angle set was the reduced one, not the number the script passed.
    return entity != nullptr && setVec3(cx, args, entity->getRotation3D());
}

// An angle beyond a full turn either way is brought back within one.
float reducedAngle(float angle)
{
    // The result has the opposite sign but shows the same direction: 370 leaves a remainder of 10
    // and becomes -350, and 720 becomes -360. Exactly 360 is not greater than the limit and stays
    // as it is.
    if (angle > 360.0f) {
        return std::fmod(angle, 360.0f) - 360.0f;
    }
    // The mirror case: fmod keeps the sign of its first operand, so -370 leaves -10 and becomes
    // 350.
    if (angle < -360.0f) {
        return std::fmod(angle, 360.0f) + 360.0f;
    }
    return angle;
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 3, "expecting 3 arguments - x,y,z rotation");
    float xyz[3] = {};
    if (entity == nullptr || !VxJsClass::toFloats(cx, args, 0, 3, true, xyz)) {
        return false;
    }
    // Each axis is reduced on its own. For example, (450, 0, -450) is set as (-270, 0, 270).
    entity->setRotation3D(engine::Vec3(reducedAngle(xyz[0]), reducedAngle(xyz[1]), reducedAngle(xyz[2])));
    syncPhysics(entity);
    return true;
}

bool rotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    // As with the vectors, a quaternion object that could not be made reaches the script as null,
    // not as a failed call.
    args.rval().setObjectOrNull(quaternionToJs(cx, entity->getRotationQuat()));
    return true;
}

bool setRotationQuat(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 1 argument - Quaternion");
    if (entity == nullptr) {
        return false;
    }
    engine::Quaternion quaternion;
    // The quaternion is read in full before the entity is touched, so an argument that cannot be
    // read leaves the rotation as it was.
    if (!readRotationArgument(cx, args[0], &quaternion)) {
        return false;
    }
    entity->setRotationQuat(quaternion);
    syncPhysics(entity);
    return true;
}

bool scale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    // Scales are ratios, so kUnit plays no part here or in setScale.
    return entity != nullptr &&
           setVec3(cx, args, engine::Vec3(entity->getScaleX(), entity->getScaleY(), entity->getScaleZ()));
}

bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 3, "expecting 3 arguments - x,y,z scale");
    float xyz[3] = {};
    if (entity == nullptr) {
        return false;
    }
    // All three numbers are read before the first setter runs, so a bad z does not leave x and y
    // already changed.
    if (!VxJsClass::toFloats(cx, args, 0, 3, false, xyz)) {
        return false;
    }
    entity->setScaleX(xyz[0]);
    entity->setScaleY(xyz[1]);
    entity->setScaleZ(xyz[2]);
    return true;
}

bool transform(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    // This is the local matrix, relative to the parent. Its translation is passed on in node
    // units, without the division by kUnit that position() makes.
    args.rval().setObjectOrNull(mat4ToJs(cx, entity->getNodeToParentTransform()));
    return true;
}

bool setAdditionalTransform(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 1 arguments, Transformation Matrix");
    if (entity == nullptr) {
        return false;
    }
    engine::Mat4 matrix;
    // A value that is not a matrix goes through warn, not fail, and the entity keeps the
    // additional transform it had.
    if (!jsValueToMat4(cx, args[0], &matrix)) {
        return VxJsClass::warn(cx, args, "input is not Mat4");
    }
    entity->setAdditionalTransform(matrix);
    return true;
}

bool component(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 1 arguments. name of a componnet");
    std::string name;
    if (entity == nullptr || !VxJsClass::toText(cx, args, 0, &name)) {
        return false;
    }
    args.rval().set(twinValue(entity->component(name)));
    return true;
}

bool components(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    std::vector<JS::Value> twins;
    for (VxComponent* each : entity->components()) {
        const JS::Value twin = twinValue(each);
        // Components without a twin object are left out here but still counted in the length
        // passed to setPacked. Scripts that walk the array must expect undefined at its end.
        if (twin.isObject()) {
            twins.push_back(twin);
        }
    }
    return setPacked(cx, args, twins, entity->components().size());
}

bool createComponent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 2, "expecting 2 arguments - type, name");
    std::string kind;
    std::string name;
    // Both texts are converted before anything is made, so a failing name does not leave a
    // component of the given kind behind.
    if (entity == nullptr || !VxJsClass::toText(cx, args, 0, &kind) || !VxJsClass::toText(cx, args, 1, &name)) {
        return false;
    }
    args.rval().set(twinValue(entity->addComponent(kind, name)));
    return true;
}

bool removeComponent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 1 arguments - component");
    if (entity == nullptr) {
        return false;
    }
    // A value that is not an object and an object without a live component behind it both end as
    // null, and so share one error.
    VxComponent* removed = args[0].isObject() ? VxJsClass::nativeAs<VxComponent>(&args[0].toObject()) : nullptr;
    if (removed == nullptr) {
        return VxJsClass::fail(cx, "null reference");
    }
    // A physics component is not removed this way. The call does nothing for it and still
    // succeeds, so the script gets undefined in both cases.
    if (dynamic_cast<VxComponentPhysics3D*>(removed) == nullptr) {
        entity->removeComponent(removed);
    }
    return true;
}

bool physics(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments. ");
    if (entity == nullptr) {
        return false;
    }
    args.rval().set(twinValue(entity->physics3DComponent()));
    return true;
}

bool forceInit(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    entity->forceInit();
    return true;
}

// The entity's 3D model components.
std::vector<VxComponentAnimation3D*> models(const VxEntityAssetCc* entity)
{
    return entity->animation3DComponents();
}

// The entity's 2D animation components, in container order.
std::vector<VxComponentAnimation*> animations(const VxEntityAssetCc* entity)
{
    // The list holds plain pointers and is built anew for each call, so use it at once and do not
    // store it.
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
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 3 arguments - name of the texture");
    if (entity == nullptr) {
        return false;
    }
    std::string texture;
    const std::vector<VxComponentAnimation3D*> found = models(entity);
    // Only the first model takes the texture. An argument that is not a string, or an entity
    // without models, changes nothing and is not an error.
    if (args[0].isString() && !found.empty()) {
        if (!VxJsClass::toText(cx, args, 0, &texture)) {
            return false;
        }
        found.front()->setTexture(texture);
    }
    return true;
}

bool setColor(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // With 4 arguments the expected count is 4; with any other number it is 3. So 3 and 4 pass,
    // while 2 or 5 fail with the message.
    VxEntityAssetCc* entity =
        enter(cx, args, args.length() == 4 ? 4 : 3, "expecting 3 (4) arguments - r,g,b (alpha optional)");
    if (entity == nullptr) {
        return false;
    }
    // Channels run from 0 to 255. With three arguments the alpha keeps its 255, so setColor
    // without an alpha also resets an opacity set earlier on the models.
    float rgba[4] = {0.0f, 0.0f, 0.0f, 255.0f};
    // Stays within rgba because enter has let through no more than 4 arguments.
    for (unsigned i = 0; i < args.length(); ++i) {
        if (!VxJsClass::toFloat(cx, args, i, &rgba[i])) {
            return false;
        }
    }
    const engine::Color4F colour(rgba[0], rgba[1], rgba[2], rgba[3]);
    for (VxComponentAnimation3D* model : models(entity)) {
        model->setColor(colour);
    }
    for (VxComponentAnimation* animation : animations(entity)) {
        animation->setColor(colour);
    }
    return true;
}

bool setOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 1 arguments - alpha ");
    float alpha = 0.0f;
    if (entity == nullptr || !VxJsClass::toFloat(cx, args, 0, &alpha)) {
        return false;
    }
    for (VxComponentAnimation3D* model : models(entity)) {
        // Starts from the model's present colour so that red, green and blue survive. The script's
        // alpha runs from 0 to 1 and the stored one to 255: 0.5 becomes 127.5.
        engine::Color4F colour = model->color();
        colour.a = alpha * 255.0f;
        model->setColor(colour);
    }
    // The 2D nodes take the alpha as the script gave it, without the factor 255. Animations whose
    // node is missing or of another type are skipped.
    for (VxComponentAnimation* animation : animations(entity)) {
        if (auto* node = dynamic_cast<VxPAnimationObject*>(animation->animationNode())) {
            node->setOpacity(alpha);
        }
    }
    return true;
}

bool color(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    // The answer for an entity without 3D models is white. 2D animations are not asked, even
    // though setColor colours them too.
    engine::Color3B colour(255, 255, 255);
    const std::vector<VxComponentAnimation3D*> found = models(entity);
    if (!found.empty()) {
        const engine::Color4F& first = found.front()->color();
        // Clamped before the cast because a uint8_t would wrap around: 300.7 is cut to 300 and
        // becomes 255, where a bare cast would give 44. A value of -5 becomes 0.
        auto channel = [](float value) {
            return static_cast<uint8_t>(std::clamp(VxJsClass::truncateToInt(value), 0, 255));
        };
        colour = engine::Color3B(channel(first.r), channel(first.g), channel(first.b));
    }
    args.rval().setObjectOrNull(color3BToJs(cx, colour));
    return true;
}

// One body serves two script functions: setReceiveShadows is bound to the true case and
// setCastShadows to the false one. The flag has to be a template parameter because a native
// function has a fixed signature with no room for it.
template <bool receive>
bool setShadows(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 1 arguments - bool");
    if (entity == nullptr) {
        return false;
    }
    const bool on = VxJsClass::toFlag(args, 0);
    for (VxComponentAnimation3D* model : models(entity)) {
        if (receive) {
            model->setReceiveShadows(on, true);
        } else {
            model->setCastShadow(on);
        }
    }
    return true;
}

bool globalDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    // The script's depth runs against the engine's order, so the sign is turned here and again in
    // setGlobalDepth. A depth of 3 is handed to the entity as -3 and an order of -3 is read back
    // as 3.
    args.rval().setNumber(static_cast<double>(-entity->getGlobalZOrder()));
    return true;
}

bool setGlobalDepth(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 1 arguments - z");
    float depth = 0.0f;
    if (entity == nullptr || !VxJsClass::toFloat(cx, args, 0, &depth)) {
        return false;
    }
    // The entity takes the order only in a scene that draws in 2D only.
    entity->setGlobalZOrder(-depth);
    return true;
}

bool levelName(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    // An entity outside a scene, or a scene without a path, gives an empty string and not an
    // error.
    VxScreenScene3D* scene = entity->scene();
    VxScenePath* path = scene != nullptr ? scene->scenePath() : nullptr;
    JSString* text =
        VxJsClass::textToString(cx, path != nullptr ? path->levelNameOfSector(entity->sectorId()) : std::string());
    // Null means the string could not be made, so the call fails instead of handing a null string
    // to setString.
    if (text == nullptr) {
        return false;
    }
    args.rval().setString(text);
    return true;
}

bool setVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 1 arguments - on / off");
    if (entity == nullptr) {
        return false;
    }
    entity->setVisible(VxJsClass::toFlag(args, 0));
    return true;
}

bool isVisible(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    args.rval().setBoolean(entity->isVisible());
    return true;
}

bool setAnimate(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 1 arguments - on / off");
    if (entity == nullptr) {
        return false;
    }
    entity->setAnimated(VxJsClass::toFlag(args, 0));
    return true;
}

bool children(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    std::vector<JS::Value> twins;
    // Children that are not asset entities are left out but still counted in the array's length.
    // With 4 children of which 1 is an asset entity, the script gets length 4 and a twin at index
    // 0.
    for (engine::Node* child : entity->getChildren()) {
        if (auto* asset = dynamic_cast<VxEntityAssetCc*>(child)) {
            twins.push_back(twinValue(asset));
        }
    }
    return setPacked(cx, args, twins, entity->getChildren().size());
}

bool parent(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Does not go through enter, so extra arguments are accepted. As rval() is not preset here,
    // the success path has to set it.
    VxEntityAssetCc* entity = VxJsClass::nativeThis<VxEntityAssetCc>(cx, args, &kClass);
    if (entity == nullptr) {
        return false;
    }
    // The cast is to the wider VxEntityCc, so the parent need not be an asset entity. A parent
    // node that is no entity is treated like no parent at all.
    args.rval().set(twinValue(dynamic_cast<VxEntityCc*>(entity->getParent())));
    return true;
}

bool addChild(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 1, "expecting 1 arguments - child");
    if (entity == nullptr) {
        return false;
    }
    // enter has made sure that args[0] exists and has set the return value to undefined;
    // addChildTo relies on the first and does not do the second.
    return VxJsEntity::addChildTo(cx, args, entity);
}

bool linkedEntities(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    // Kept in a variable because its size is needed again below: linked entities that are not
    // asset entities are left out of the twins but count in the length.
    const std::vector<VxEntityCc*> linked = entity->linkedEntities();
    std::vector<JS::Value> twins;
    for (VxEntityCc* each : linked) {
        if (auto* asset = dynamic_cast<VxEntityAssetCc*>(each)) {
            twins.push_back(twinValue(asset));
        }
    }
    return setPacked(cx, args, twins, linked.size());
}

bool camera(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    VxScreenScene3D* scene = entity->scene();
    // An entity without a scene is handled like a scene without a camera: both pass a null pointer
    // to twinValue.
    args.rval().set(twinValue(scene != nullptr ? scene->camera() : nullptr));
    return true;
}

bool remove(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    // The last use of the entity in this call; keep it that way, since removal may end the native
    // object.
    entity->remove();
    return true;
}

bool isRemoved(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // Does not go through enter, which reports an error for a gone entity. That is the very case a
    // script asks about here.
    return VxJsClass::isRemoved(cx, args, &kClass);
}

bool addRemoveCallback(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) {
        return VxJsClass::fail(cx, "expecting 1 arguments - callback function");
    }
    if (args[0].isNull() || !VxJsClass::thisIsOf(args, {&kClass}) ||
        VxJsEntity::nativeOf(&args.thisv().toObject()) == nullptr) {
        return VxJsClass::failSilently(cx);
    }
    args.rval().setUndefined();
    return true;
}

// Both the entity's model and the model's asset may be missing, and either gives null. Callers
// must test the result before using it.
std::shared_ptr<VxModelAsset> assetOf(const VxEntityAssetCc* entity)
{
    const std::shared_ptr<VxModelEntityAsset> model = entity->entityModel();
    return model ? model->asset() : nullptr;
}

bool name(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    const std::shared_ptr<VxModelAsset> asset = assetOf(entity);
    // An entity without an asset has an empty name, so a script cannot tell it from an asset whose
    // name is empty.
    JSString* text = VxJsClass::textToString(cx, asset ? asset->name() : std::string());
    if (text == nullptr) {
        return false;
    }
    args.rval().setString(text);
    return true;
}

bool isCharacter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    const std::shared_ptr<VxModelAsset> asset = assetOf(entity);
    // Decided by comparing type hashes, not by a cast. Without an asset the answer is false, and
    // the asset is not touched because && stops first.
    args.rval().setBoolean(asset && asset->typeHash() == VxModelAssetActor::staticTypeHash());
    return true;
}

// The member function that supplies the box is a template parameter, so each use in kFunctions
// becomes a native function of its own. To offer another AABB, add a table entry with its getter.
template <engine::AABB (VxEntityAssetCc::*box)() const>
bool aabb(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    args.rval().setObjectOrNull(aabbToJs(cx, (entity->*box)()));
    return true;
}

// The same scheme as aabb, kept apart because the getters return another type and the result needs
// another conversion.
template <engine::OBB (VxEntityAssetCc::*box)() const>
bool obb(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxEntityAssetCc* entity = enter(cx, args, 0, "expecting 0 arguments");
    if (entity == nullptr) {
        return false;
    }
    args.rval().setObjectOrNull(obbToJs(cx, (entity->*box)()));
    return true;
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The number in each entry is only the `length` that the function shows to scripts; the check of
// the arguments is made by enter. JS_FS_END must stay last, because the engine reads the table up
// to it.
const JSFunctionSpec kFunctions[] = {
    JS_FN("position", position, 0, kAttrs),
    JS_FN("worldPosition", worldPosition, 0, kAttrs),
    JS_FN("setPosition", setPosition, 3, kAttrs),
    JS_FN("rotation", rotation, 0, kAttrs),
    JS_FN("setRotation", setRotation, 3, kAttrs),
    JS_FN("rotationQuat", rotationQuat, 0, kAttrs),
    JS_FN("setRotationQuat", setRotationQuat, 1, kAttrs),
    JS_FN("scale", scale, 0, kAttrs),
    JS_FN("setScale", setScale, 3, kAttrs),
    JS_FN("transform", transform, 0, kAttrs),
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
    JS_FN("localAABB", aabb<&VxEntityAssetCc::localAABB>, 0, kAttrs),
    JS_FN("transformedAABB", aabb<&VxEntityAssetCc::transformedAABB>, 0, kAttrs),
    JS_FN("worldAABB", aabb<&VxEntityAssetCc::worldAABB>, 0, kAttrs),
    JS_FN("transformedOBB", obb<&VxEntityAssetCc::transformedOBB>, 0, kAttrs),
    JS_FN("worldOBB", obb<&VxEntityAssetCc::worldOBB>, 0, kAttrs),
    JS_FS_END,
};

} // namespace

const JSClass* VxJsEntity::jsClass()
{
    return &kClass;
}

bool VxJsEntity::init(JSContext* cx, JS::HandleObject global)
{
    // Ties the class to the wider type VxEntityCc as well, the type that entityOf, isEntityObject
    // and toEntity ask for.
    VxJsClass::standsFor<VxEntityAssetCc, VxEntityCc>(&kClass);
    // A camera stands for an entity where a function takes one.
    VxJsClass::standsFor<VxEntityCameraCc, VxEntityCc>(VxJsCamera::jsClass());
    return VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, kFunctions, nullptr, nullptr) != nullptr;
}

// Takes objects of the class "Entity" only, so a camera object gives null here. Use entityOf where
// a camera is welcome too.
VxEntityAssetCc* VxJsEntity::nativeOf(JSObject* object)
{
    return static_cast<VxEntityAssetCc*>(VxJsClass::privateOf(object, &kClass));
}

// Asks by native type and not by one class, so it covers the classes that init has tied to
// VxEntityCc.
VxEntityCc* VxJsEntity::entityOf(JSObject* object)
{
    return VxJsClass::nativeAs<VxEntityCc>(object);
}

bool VxJsEntity::isEntityObject(JSObject* object)
{
    return VxJsClass::isOf<VxEntityCc>(object);
}

// Success does not promise an entity: *out may still be null, which is why addChildTo tests it
// afterwards.
bool VxJsEntity::toEntity(JSContext* cx, const JS::CallArgs& args, unsigned index, VxEntityCc** out)
{
    return VxJsClass::toNative<VxEntityCc>(cx, args, index, "an Entity", out);
}

// The caller must have checked that there is an argument 0 and must set the return value itself.
// The parent may be any node, not just an entity, and must not be null.
bool VxJsEntity::addChildTo(JSContext* cx, const JS::CallArgs& args, engine::Node* parent)
{
    // Null is turned away before toEntity sees it, and the call fails without a message.
    if (args[0].isNull()) {
        return VxJsClass::failSilently(cx);
    }
    VxEntityCc* child = nullptr;
    if (!toEntity(cx, args, 0, &child)) {
        return false;
    }
    if (child == nullptr) {
        return VxJsClass::failSilently(cx);
    }
    // The refusal comes before any change, so after this error the child still hangs under its old
    // parent.
    if (!reparent(child, parent)) {
        return VxJsClass::fail(cx, "cannot add an entity to itself or to one of its children");
    }
    return true;
}

// Moves the child under a new parent while keeping its place in the world. Returns false, with
// nothing changed, if that would close a loop in the tree. Neither pointer may be null: a null
// parent would pass the loop check and be used right after it.
bool VxJsEntity::reparent(engine::Node* child, engine::Node* parent)
{
    // Starts at the parent itself, so adding a node to itself is caught as well as adding it to
    // one of its descendants.
    for (engine::Node* up = parent; up != nullptr; up = up->getParent()) {
        if (up == child) {
            return false;
        }
    }
    // Must be read before the child is detached, because it depends on the old parent's transform.
    const engine::Mat4 world = child->getNodeToWorldTransform();
    // Solves parentWorld * local = childWorld for local. For example, with no rotation or scale, a
    // parent at x = 100 and a child at x = 150 in the world give a local x of 50.
    const engine::Mat4 local = parent->getNodeToWorldTransform().getInversed() * world;
    // The old parent's reference may be the last one, and removeFromParent gives it up. This extra
    // one keeps the child alive until addChild has taken its own, after which it is released.
    child->retain();
    child->removeFromParent();
    parent->addChild(child);
    child->release();
    engine::Vec3 scale;
    engine::Quaternion rotation;
    engine::Vec3 translation;
    // The node stores its placement as separate position, rotation and scale, so the matrix is
    // split into these. A skew, which can arise when a rotated child meets an unevenly scaled
    // parent, cannot be expressed by the three and is not kept.
    local.decompose(&scale, &rotation, &translation);
    // Set directly in node units; kUnit applies only to values that cross to or from scripts.
    child->setPosition3D(translation);
    child->setRotationQuat(rotation);
    child->setScaleX(scale.x);
    child->setScaleY(scale.y);
    child->setScaleZ(scale.z);
    return true;
}
