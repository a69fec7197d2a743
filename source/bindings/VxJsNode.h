#pragma once

#include "bindings/VxJsClassOf.h"

#include <js/TypeDecls.h>

struct JSClass;

namespace engine {
class Node;
}

// The script class "Node": a wrapper of an engine node, placing, turning
// and scaling it in node units, unscaled. It never reports "null
// reference": on a wrapper whose node is gone its functions do nothing
// (position gives (0, 0, 0)). No function of the interface makes one;
// scripts cannot make one with `new`.
class VxJsNode : public VxJsClassOf<engine::Node> {
public:
    // Declares the class on the global object.
    static bool init(JSContext* cx, JS::HandleObject global);
    // A new Node wrapper of the node; null with the engine's error pending
    // when it cannot be made.
    static JSObject* wrap(JSContext* cx, engine::Node* node);
};
