#pragma once

#include "bindings/VxJsTwinClassOf.h"
#include <js/CallArgs.h>

#include <js/TypeDecls.h>

class VxEntityAssetCc;
class VxEntityCc;
struct JSClass;

namespace engine {
class Node;
}

// The script class "Entity": the twin of a 3D asset entity. Scripts cannot
// make one with `new`.
class VxJsEntity : public VxJsTwinClassOf<VxEntityAssetCc> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);

    // The entity behind the twin of an entity where a function takes an
    // entity (asset entities, linkers, cameras, suns); null for another
    // object or a gone twin.
    static VxEntityCc* entityOf(JSObject* object);
    // Whether the object is an instance of one of those entity classes.
    static bool isEntityObject(JSObject* object);
    // Reads argument `index` as an entity: false after reporting "argument N
    // is not an Entity" for another value; a gone twin gives null.
    static bool toEntity(JSContext* cx, const JS::CallArgs& args, unsigned index, VxEntityCc** out);

    // Moves the child under the new parent keeping its place in the world:
    // its local transform becomes inverse(parent's world) × child's world,
    // split into position, rotation and scale. False, changing nothing, when
    // the parent is the child or lies under it (the tree would loop).
    static bool reparent(engine::Node* child, engine::Node* parent);
    // The rest of an addChild native once its count and `this` are checked:
    // argument 1 (null or a gone twin ends silently, another kind reports)
    // is re-parented under the parent; a loop is refused with an error.
    static bool addChildTo(JSContext* cx, const JS::CallArgs& args, engine::Node* parent);
};
