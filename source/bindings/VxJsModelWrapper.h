#pragma once

#include <js/CallArgs.h>
#include <js/TypeDecls.h>

#include <memory>

class VxModel;
struct JSClass;

// The script classes whose objects wrap a model of the model store:
// "AnimationModel", "Mesh Model" (no functions) and "Asset Model" (its
// "name"). A wrapper watches
// the model without owning it (VxJsWrapper): a model dropped from the store
// reads as gone. Scripts receive wrappers from natives and hand them back,
// and cannot make one with `new`.
class VxJsModelWrapper {
public:
    static const JSClass* animationModelClass();
    static const JSClass* meshModelClass();
    static const JSClass* assetModelClass();

    // Declares "AnimationModel", "Mesh Model" or "Asset Model" on the global
    // object.
    static bool initAnimationModel(JSContext* cx, JS::HandleObject global);
    static bool initMeshModel(JSContext* cx, JS::HandleObject global);
    static bool initAssetModel(JSContext* cx, JS::HandleObject global);

    // A new wrapper of the class around the model (null allowed); null with
    // the engine's error pending when it cannot be made.
    static JSObject* wrap(JSContext* cx, const JSClass* jsClass, VxModel* model);
    // The wrapped model as a shared pointer; empty for an object of another
    // class or an empty wrapper.
    static std::shared_ptr<VxModel> modelOf(JSObject* object, const JSClass* jsClass);

    // The "name" native of the model wrappers that have one ("Asset Model",
    // "Keyframe Animation Model"): a new string of the model's "Name". Any
    // argument reports "expecting 0 arguments", a model gone (or never
    // given) "null reference"; both fail.
    static bool name(JSContext* cx, unsigned argc, JS::Value* vp);
};
