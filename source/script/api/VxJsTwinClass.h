#pragma once

#include <js/TypeDecls.h>

class VxJsObject;
struct JSClass;

// A script class whose objects are the twins of native objects and which
// has no functions yet (the issue of each class adds them); scripts cannot
// make one with `new`. The classes of the 3D physics: the physics and
// collision components, the linker entity and the physics world.
class VxJsTwinClass {
public:
    static const VxJsTwinClass& componentPhysics3D();
    static const VxJsTwinClass& componentCollision();
    static const VxJsTwinClass& linker();
    static const VxJsTwinClass& physicsWorld();

    const JSClass* jsClass() const;
    // Declares the class on the global object.
    bool init(JSContext* cx, JS::HandleObject global) const;
    // The native object behind an object of this class; null for another
    // class or a twin whose native object is gone.
    void* nativeOf(JSObject* object) const;
    // Gives the object a new twin of this class whose native object is
    // `native`; nothing while the script host does not run.
    void makeTwin(VxJsObject& object, void* native) const;

    // The declarations of initClasses.
    static bool initComponentPhysics3D(JSContext* cx, JS::HandleObject global);
    static bool initComponentCollision(JSContext* cx, JS::HandleObject global);
    static bool initLinker(JSContext* cx, JS::HandleObject global);
    static bool initPhysicsWorld(JSContext* cx, JS::HandleObject global);

private:
    explicit VxJsTwinClass(const JSClass* jsClass) : jsClass_(jsClass) {}

    const JSClass* jsClass_;
};
