/*
 * Gives scripts four functions on an engine node: one reads its position, three change its
 * placement. The setters go through enterSetter, which checks the argument count, then finds the
 * node by nodeOf, then reads the numbers. A node that is gone arrives as null and is no error, so
 * the functions test for it before touching the node.
 */
#include "bindings/VxJsNode.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "engine/scene/Node.h"

#include <js/Class.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"Node", VxJsWrapper::kClassFlags, &VxJsWrapper::kClassOps, nullptr, nullptr, nullptr};
// The initializer is what matters: it runs standsFor for this class and engine::Node. The constant
// itself is not read, hence maybe_unused.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<engine::Node>(&kClass);

// The node behind `this` (null once it is gone); false (reported) only for
// a `this` of another class.
bool nodeOf(JSContext* cx, const JS::CallArgs& args, engine::Node** node)
{
    // This check comes first because toObject below may only be called on a value that is an
    // object.
    if (!VxJsClass::thisIsOf(args, {&kClass})) {
        VxJsClass::reportIncompatibleThis(cx, args, &kClass);
        return false;
    }
    *node = dynamic_cast<engine::Node*>(VxJsWrapper::refOf(&args.thisv().toObject()));
    // The result shares its place with the callee, so it is set only after the error path above is
    // done. It is also the setters' final result.
    args.rval().setUndefined();
    return true;
}

// The numbers of a setter whose counts are fixed; another count ends the
// script without a line.
bool enterSetter(JSContext* cx, const JS::CallArgs& args, bool countOk, engine::Node** node, float* values)
{
    // Checked before the numbers are read, as it bounds args.length() to the room in the caller's
    // array: 3 floats for setPosition, 2 for setScale, 1 for setRotation.
    if (!countOk) {
        return VxJsClass::failSilently(cx);
    }
    // The numbers are read even when the node is gone, so a bad argument still fails the call.
    return nodeOf(cx, args, node) && VxJsClass::toFloats(cx, args, 0, args.length(), false, values);
}

// Unlike the setters, a wrong argument count here fails with a message.
bool position(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"), [](VxJsCall& call) {
        engine::Node* node = nullptr;
        return nodeOf(call.cx, call.args, &node) &&
               giveVec3(call.cx, call.args, node != nullptr ? node->getPosition3D() : engine::Vec3());
    });
}

// x, y in the node's plane, or x, y, z.
bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Node* node = nullptr;
    float xyz[3] = {};
    if (!enterSetter(cx, args, args.length() == 2 || args.length() == 3, &node, xyz)) {
        return false;
    }
    // setPosition(3, 4) takes the two-number call and passes no z; setPosition(3, 4, 5) passes all
    // three.
    if (node != nullptr && args.length() == 2) {
        node->setPosition(xyz[0], xyz[1]);
    } else if (node != nullptr) {
        node->setPosition3D(engine::Vec3(xyz[0], xyz[1], xyz[2]));
    }
    return true;
}

// The angle in degrees in the node's plane.
bool setRotation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Node* node = nullptr;
    float angle = 0.0f;
    if (!enterSetter(cx, args, args.length() == 1, &node, &angle)) {
        return false;
    }
    if (node != nullptr) {
        node->setRotation(angle);
    }
    return true;
}

// Both factors are required: setScale(2) fails the count check and ends the script.
bool setScale(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    engine::Node* node = nullptr;
    float xy[2] = {};
    if (!enterSetter(cx, args, args.length() == 2, &node, xy)) {
        return false;
    }
    if (node != nullptr) {
        node->setScaleX(xy[0]);
        node->setScaleY(xy[1]);
    }
    return true;
}

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The numbers are the functions' script-visible length and check nothing; the natives count their
// arguments themselves.
const JSFunctionSpec kFunctions[] = {
    JS_FN("position", position, 0, kAttrs),
    JS_FN("setPosition", setPosition, 2, kAttrs),
    JS_FN("setRotation", setRotation, 1, kAttrs),
    JS_FN("setScale", setScale, 2, kAttrs),
    JS_FS_END,
};

} // namespace

bool VxJsNode::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}

JSObject* VxJsNode::wrap(JSContext* cx, engine::Node* node)
{
    return VxJsWrapper::wrapRef(cx, &kClass, node);
}
