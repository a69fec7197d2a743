/*
 * Lets scripts read and change a 3D model component through natives that first resolve the script
 * object to its Model3D. Transforms go to the component's sprite, which may be absent, while
 * texture, mesh and shadow settings go to the component itself. Small adapter functions convert
 * units or fit a member to the signature that a shared template expects, and those templates turn
 * them into natives at compile time. Positions and scales are multiplied by kNodeUnits on the way
 * in and divided by it on the way out, so both directions must change together.
 */
#include "bindings/VxJsModel3D.h"

#include "behaviours/world3d/VxComponentAnimation3D.h"
#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsComponentNatives.h"
#include "bindings/VxJsConversions.h"
#include "models/resources/VxModelMesh.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/rendering/VxSprite3D.h"

#include <js/Class.h>
#include <js/Object.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <string>

namespace {

// There are no class ops and so no finalizer: collecting the script object runs no native cleanup
// for the component.
const JSClass kClass = {"Model3D", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxComponentAnimation3D, VxComponent>(&kClass);

using Model3D = VxComponentAnimation3D;

// Node units per script unit of positions and scales.
constexpr float kNodeUnits = VxEntityCc::kNodeUnitsPerModelUnit;

using Natives = VxJsCall::Of<Model3D, &kClass>;

// The sprite's position, rotation or scale; (0, 0, 0) without a sprite.
template <engine::Vec3 (*read)(const VxSprite3D&)>
bool spriteVector(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Since read is a template argument, the lambda needs no capture and each use of the template
    // is a native of its own that fits the function table.
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"), [](VxJsCall& call, Model3D* model) {
        // A script cannot tell a missing sprite from one at the origin by this result; a scale of
        // (0, 0, 0) may also mean that there is no sprite.
        return giveVec3(call.cx, call.args, model->sprite() != nullptr ? read(*model->sprite()) : engine::Vec3());
    });
}

engine::Vec3 spritePosition(const VxSprite3D& sprite)
{
    // Undoes the factor that placeSprite applies: a node at (100, 50, 0) reads as (2, 1, 0) with
    // 50 node units per script unit.
    return sprite.getPosition3D() / kNodeUnits;
}

engine::Vec3 spriteRotation(const VxSprite3D& sprite)
{
    // Angles have no length unit, so they pass through unscaled here and in turnSprite.
    return sprite.getRotation3D();
}

engine::Vec3 spriteScale(const VxSprite3D& sprite)
{
    const float z = sprite.getScaleZ();
    const float y = sprite.getScaleY();
    const float x = sprite.getScaleX();
    // A sprite scale of 50 reads as 1, so a script gets back the scale that it set through
    // scaleSprite.
    return engine::Vec3(x, y, z) / kNodeUnits;
}

// Sets the sprite's position, rotation or scale from x, y, z; nothing
// without a sprite.
template <void (*apply)(VxSprite3D&, const engine::Vec3&)>
bool setSpriteVector(JSContext* cx, unsigned argc, JS::Value* vp, const char* message)
{
    // The three floats are converted before the lambda runs, so a call whose arguments cannot be
    // read does not touch the sprite.
    return Natives::run<float, float, float>(cx, argc, vp, VxJsCall::fails(3, message),
                                             [](VxJsCall&, Model3D* model, float x, float y, float z) {
                                                 // Without a sprite the call still succeeds, but the
                                                 // value is not kept for a sprite that appears later;
                                                 // a script has to set it again.
                                                 if (model->sprite() != nullptr) {
                                                     apply(*model->sprite(), engine::Vec3(x, y, z));
                                                 }
                                                 return true;
                                             });
}

void placeSprite(VxSprite3D& sprite, const engine::Vec3& value)
{
    // Script units become node units: (2, 1, 0) is stored as (100, 50, 0).
    sprite.setPosition3D(value * kNodeUnits);
}

void turnSprite(VxSprite3D& sprite, const engine::Vec3& value)
{
    sprite.setRotation3D(value);
}

void scaleSprite(VxSprite3D& sprite, const engine::Vec3& value)
{
    // Each axis is set on its own, so uneven scales are kept: (1, 2, 1) gives the sprite 50, 100
    // and 50.
    sprite.setScaleX(value.x * kNodeUnits);
    sprite.setScaleY(value.y * kNodeUnits);
    sprite.setScaleZ(value.z * kNodeUnits);
}

bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setSpriteVector<placeSprite>(cx, argc, vp, "expecting 3 arguments - x,y,z position");
}

bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setSpriteVector<turnSprite>(cx, argc, vp, "expecting 3 arguments - x,y,z rotation");
}

bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setSpriteVector<scaleSprite>(cx, argc, vp, "expecting 3 arguments - x,y,z scale");
}

bool setTexture(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&Model3D::setTexture>(cx, argc, vp,
                                              VxJsCall::fails(1, "expecting 1 arguments - name of the texture"));
}

// setTextureScale and setTextureOffset: x, y.
template <void (Model3D::*apply)(const engine::Vec2&)>
bool setTexturePoint(JSContext* cx, unsigned argc, JS::Value* vp, const char* message)
{
    // One body serves both setters, with the member to call fixed at compile time. The numbers are
    // texture values, not lengths in the scene, so kNodeUnits does not apply to them.
    return Natives::run<float, float>(cx, argc, vp, VxJsCall::fails(2, message),
                                      [](VxJsCall&, Model3D* model, float x, float y) {
                                          (model->*apply)(engine::Vec2(x, y));
                                          return true;
                                      });
}

bool setTextureScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setTexturePoint<&Model3D::setTextureScale>(cx, argc, vp, "expecting 2 arguments - x,y scale");
}

bool setTextureOffset(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return setTexturePoint<&Model3D::setTextureOffset>(cx, argc, vp, "expecting 2 arguments - x,y offset");
}

template <const engine::Vec2& (Model3D::*read)() const>
bool texturePoint(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Reads from the component rather than the sprite, so unlike the transform getters it needs no
    // check for a missing sprite.
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                        [](VxJsCall& call, Model3D* model) { return giveVec2(call.cx, call.args, (model->*read)()); });
}

// A name, or a Mesh Model (one whose mesh is gone reports "null reference").
bool setMesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(1, "expecting 1 arguments - name or object of the mesh"),
                        [](VxJsCall& call, Model3D* model) {
                            // Only a primitive string counts as a name. A String object made with
                            // new takes the other path and is read as a Mesh Model.
                            if (call.args[0].isString()) {
                                std::string name;
                                if (!VxJsClass::toText(call.cx, call.args, 0, &name)) {
                                    return false;
                                }
                                model->setMeshByName(name);
                                return true;
                            }
                            std::shared_ptr<VxModelMesh> mesh;
                            // The text names what the argument should have been, for the error
                            // report. On failure the component keeps its current mesh, because
                            // setMesh is not reached.
                            if (!call.readLiveModel(0, "a string or a Mesh Model", &mesh)) {
                                return false;
                            }
                            // The local shared pointer holds the mesh until the call returns, so
                            // it cannot be freed while setMesh works on it.
                            model->setMesh(mesh);
                            return true;
                        });
}

bool mesh(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"),
                        [](VxJsCall& call, Model3D* model) { return call.giveModel(model->meshModel()); });
}

// Adapter for the shared visibility natives, which work on an engine::Node. The conversion to the
// base class keeps a null sprite null.
engine::Node* spriteOf(const Model3D& model)
{
    return model.sprite();
}

// Adapter to the (model, bool) form that flagSetter takes; it supplies the second argument of
// setReceiveShadows, which scripts have no say in.
void storeReceiveShadows(Model3D& model, bool receive)
{
    model.setReceiveShadows(receive, true);
}

bool receivesShadows(const Model3D& model)
{
    return model.receiveShadow();
}

void storeCastShadow(Model3D& model, bool cast)
{
    model.setCastShadow(cast);
}

// A blended mesh never reports casting.
bool castsShadow(const Model3D& model)
{
    // Both conditions are checked at each call, so this is not a plain read of what setCastShadow
    // stored. After setCastShadow(true) on a mesh with blending a script reads false, and it reads
    // true once the blending is gone.
    return model.castShadow() && !model.hasBlending();
}

// Passed as a template argument to the shared component natives, which gives each of them the
// script class at compile time.
constexpr auto modelClass = &VxJsModel3D::jsClass;

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// Entries whose template has several arguments are wrapped in parentheses because JS_FN is a
// macro: without them the preprocessor would split the entry at the commas between the template
// arguments. The number in each entry is only the length that scripts see; the natives check their
// own counts.
const JSFunctionSpec kFunctions[] = {
    JS_FN("position", spriteVector<spritePosition>, 0, kAttrs),
    JS_FN("rotation", spriteVector<spriteRotation>, 0, kAttrs),
    JS_FN("scale", spriteVector<spriteScale>, 0, kAttrs),
    JS_FN("setPosition", setPosition, 1, kAttrs),
    JS_FN("setRotation", setRotation, 1, kAttrs),
    JS_FN("setScale", setScale, 1, kAttrs),
    JS_FN("setTexture", setTexture, 1, kAttrs),
    JS_FN("setTextureScale", setTextureScale, 2, kAttrs),
    JS_FN("textureScale", texturePoint<&Model3D::textureScale>, 0, kAttrs),
    JS_FN("setTextureOffset", setTextureOffset, 2, kAttrs),
    JS_FN("textureOffset", texturePoint<&Model3D::textureOffset>, 0, kAttrs),
    JS_FN("setColor", (vxjscomponent::setColor<Model3D, modelClass>), 1, kAttrs),
    JS_FN("color", (vxjscomponent::color<Model3D, modelClass>), 0, kAttrs),
    JS_FN("setMesh", setMesh, 1, kAttrs),
    JS_FN("mesh", mesh, 0, kAttrs),
    JS_FN("localAABB", (vxjscomponent::aabb<Model3D, modelClass, &Model3D::localAABB>), 0, kAttrs),
    JS_FN("transformedAABB", (vxjscomponent::aabb<Model3D, modelClass, &Model3D::transformedAABB>), 0, kAttrs),
    JS_FN("worldAABB", (vxjscomponent::aabb<Model3D, modelClass, &Model3D::worldAABB>), 0, kAttrs),
    JS_FN("transformedOBB", (vxjscomponent::obb<Model3D, modelClass, &Model3D::transformedOBB>), 0, kAttrs),
    JS_FN("worldOBB", (vxjscomponent::obb<Model3D, modelClass, &Model3D::worldOBB>), 0, kAttrs),
    JS_FN("setVisible", (vxjscomponent::setVisible<Model3D, modelClass, spriteOf>), 1, kAttrs),
    JS_FN("isVisible", (vxjscomponent::isVisible<Model3D, modelClass, spriteOf>), 0, kAttrs),
    JS_FN("isRemoved", (vxjscomponent::isRemoved<Model3D, modelClass>), 0, kAttrs),
    JS_FN("setReceiveShadows", (vxjscomponent::flagSetter<Model3D, modelClass, storeReceiveShadows>), 1, kAttrs),
    JS_FN("receivesShadows", (vxjscomponent::flagGetter<Model3D, modelClass, receivesShadows>), 0, kAttrs),
    JS_FN("setCastShadow", (vxjscomponent::flagSetter<Model3D, modelClass, storeCastShadow>), 1, kAttrs),
    JS_FN("castsShadow", (vxjscomponent::flagGetter<Model3D, modelClass, castsShadow>), 0, kAttrs),
    JS_FN("globalDepth", (vxjscomponent::globalDepth<Model3D, modelClass>), 0, kAttrs),
    JS_FN("setGlobalDepth", (vxjscomponent::setGlobalDepth<Model3D, modelClass>), 1, kAttrs),
    JS_FS_END,
};

} // namespace

bool VxJsModel3D::init(JSContext* cx, JS::HandleObject global)
{
    // Only the functions are handed over; the class has no properties or static functions of its
    // own to declare.
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
