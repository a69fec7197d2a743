#pragma once

#include <js/CallArgs.h>
#include <js/TypeDecls.h>

#include <functional>
#include <memory>
#include <vector>

class VxComponentScript;
class VxComponentScriptSource;
class VxJsObject;
class VxModel;
struct JSClass;

namespace engine {
struct Vec3;
} // namespace engine

// The kinds of native objects that scripts see through a script class of
// their own: the twins, then the wrappers of models.
enum class VxNativeKind {
    kComponent,
    kEntity,
    kScene,
    kCamera,
    kSun,
    kPointLight,
    kSpotLight,
    kLinker,
    kPhysicsWorld,
    kUi,
    kModel3D,
    kComponentPhysics3D,
    kComponentLabel,
    kComponentTrail,
    kComponentCollision,
    kAnimationComponent,
    kKeyframeAnimation,
    kSubScene,
    kAnimationModel,
    kAssetModel,
    kMeshModel,
    // Any entity: those of the kinds above (entities, cameras, linkers, suns)
    // count as one where a native takes an entity.
    kAnyEntity,
    kComponentScript,
    kScenePath,
    kMat4,
    kQuaternion,
    kNode,
    kButton,
    kImage,
    kLabel,
    kAnimation,
    kKeyframeAnimationModel,
    kAds,
    kSystem,
    kInput,
    kCount
};

// What the script host knows of the script interface, which sits above it:
// the script classes it declares when it starts, the classes of each native
// kind (its own, and those whose objects count as the kind), and the few
// things the host and the natives below the interface ask of its classes.
// The interface fills the table when the program starts (its classes as
// they are made, the rest in VxScriptClasses::registerAll); the components,
// the 3D scene and the player make their twins through it and name no
// script class, and the interface's classes find each other's through it.
// Main thread only.
class VxScriptClassTable {
public:
    // Declares one script class on the global object; false with the
    // engine's error pending.
    using Declare = std::function<bool(JSContext* cx, JS::HandleObject global)>;
    // The model a wrapper object of that class holds; null for an object of
    // another class.
    using ModelReader = std::shared_ptr<VxModel> (*)(JSObject* object, const JSClass* jsClass);
    // Reads a script value as a vector: "x", "y" and, when it has a "z"
    // (`three` tells), "z"; false for a value that is no object, with the
    // script's error pending when reading throws. Its getters and
    // conversions are script code: read only inside the host's watch
    // (outside it the reader fails).
    using VectorReader = bool (*)(JSContext* cx, JS::HandleValue value, engine::Vec3* out, bool* three);
    // Runs `run` while collecting the script components made meanwhile; of
    // them keeps only the one behind the object `run` gave (none for null)
    // and frees the others.
    using ComponentCollector = VxComponentScript* (*)(const std::function<JSObject*()>& run);
    // The script source of the script component behind an object; null for
    // an object of another class or a component that is gone.
    using ComponentSourceReader = std::shared_ptr<VxComponentScriptSource> (*)(JSObject* object);

    // A global function of the script interface.
    struct GlobalFunction {
        const char* name;
        JSNative native;
        unsigned argumentCount;
    };
    // The host defines the interface's global functions after its own, in
    // the order they were added.
    static void addGlobalFunction(const char* name, JSNative native, unsigned argumentCount);
    static const std::vector<GlobalFunction>& globalFunctions();

    // The script classes in the order the host declares them; declareAll
    // calls onFailure after each that fails.
    static void addDeclaration(Declare declare);
    static void declareAll(JSContext* cx, JS::HandleObject global, const std::function<void()>& onFailure);

    // The native object behind an object of a class that counts as a kind,
    // as that kind's native; null for a gone native.
    using NativeReader = void* (*)(JSObject* object);
    // The kind's own class, the one its twins and wrappers are made of. Each
    // class registers so while the program starts.
    static void setClass(VxNativeKind kind, const JSClass* jsClass);
    // The script class of the kind, or null before it is set.
    static const JSClass* jsClass(VxNativeKind kind);
    // A class whose objects count as the kind, their native read by `read`
    // (a class added again keeps its first reader).
    static void addMember(VxNativeKind kind, const JSClass* jsClass, NativeReader read);
    // Whether the object is of a class that counts as the kind.
    static bool isOf(JSObject* object, VxNativeKind kind);
    // The native behind an object of a class that counts as the kind; null
    // for an object of another class or a gone native.
    static void* nativeOf(JSObject* object, VxNativeKind kind);
    // The prototype the host of cx keeps for the kind's class, or null.
    static JSObject* prototype(JSContext* cx, VxNativeKind kind);
    // Gives the object a twin of its kind's class (native = the object as its
    // class sees it) in the running script host; nothing without one.
    static void makeTwin(VxJsObject& object, VxNativeKind kind, void* native);

    static void setModelReader(ModelReader read);
    // The model a wrapper object of the kind holds, or null.
    static std::shared_ptr<VxModel> modelOf(JSObject* object, VxNativeKind kind);

    static void setVectorReader(VectorReader readVector);
    static bool readVector(JSContext* cx, JS::HandleValue value, engine::Vec3* out, bool* three);

    static void setComponentScriptClass(ComponentCollector collect, ComponentSourceReader sourceOf);
    // As ComponentCollector; without the class set, runs `run` and makes none.
    static VxComponentScript* collectComponent(const std::function<JSObject*()>& run);
    static std::shared_ptr<VxComponentScriptSource> componentSourceOf(JSObject* object);
};
