/*
 * Defines the script class "ComponentScript", through which a component's script emits signals and
 * reaches its scene, entity, settings and connected components. The natives find the
 * VxComponentScript behind `this`, ask its model or compound, and turn what they get into script
 * values or twins. Making an object is tied to the Collector: while one is alive, each object made
 * also gets a component that is added to it, and keepOnly then keeps one and deletes the rest.
 * gCollector, shared by the constructor and the collectors, points to the innermost one.
 */
#include "bindings/VxJsComponentScript.h"

#include "bindings/VxComponentScript.h"
#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "components/VxCompound.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/base/Color4B.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/attributes/VxAttributeAsset.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/components/VxModelComponent.h"
#include "models/components/VxModelComponentAnimation.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityCc.h"
#include "script/VxJsObject.h"

#include <js/Array.h>
#include <js/Class.h>
#include <js/GCVector.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

// The kind that the "Animation" class stands for.
class VxPAnimationObject;

namespace {

// The one reserved slot holds the pointer to the component, written by construct. The class has no
// finalizer, so collecting the object does not delete the component.
const JSClass kClass = {"ComponentScript", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxComponentScript, VxComponent>(&kClass);

using Natives = VxJsCall::Of<VxComponentScript, &kClass>;

// On null the caller has to return false at once.
VxComponentScript* self(JSContext* cx, const JS::CallArgs& args)
{
    return VxJsClass::nativeThis<VxComponentScript>(cx, args, &kClass);
}

bool emitSignal(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // runStatic hands the body no component, so the body fetches it itself, after the argument
    // count has been checked.
    return VxJsCall::runStatic(
        cx, argc, vp, VxJsCall::fails(2, "expecting 2 arguments - name, value"), [](VxJsCall& call) {
            VxComponentScript* component = self(call.cx, call.args);
            if (component == nullptr) {
                return false;
            }
            call.args.rval().setUndefined();
            // The name is not converted: emitSignal(5, x) fails here and does not look for a port
            // called "5".
            if (!call.args[0].isString()) {
                return VxJsClass::fail(call.cx, "first argument is not a string");
            }
            std::string name;
            if (!VxJsClass::stringToText(call.cx, call.args[0].toString(), &name)) {
                return false;
            }
            // A name the model does not have, a missing model and a missing compound all end the
            // same way: nothing is emitted and the call still succeeds, so a script gets no sign
            // of a misspelt name.
            VxBaseAttribute* output = component->model() ? component->model()->attribute(name) : nullptr;
            if (output != nullptr && component->compound() != nullptr) {
                // The value is passed on as the script gave it, without conversion.
                component->compound()->emitValue(component, output, call.args[1]);
            }
            return true;
        });
}

bool scene(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::anyCount(), [](VxJsCall& call, VxComponentScript* component) {
        VxCompound* compound = component->compound();
        VxScreenScene3D* found = nullptr;
        // A compound being torn down gives no scene at all. This test has to come first, or the
        // search would go on to the owner scene or the navigation's scene and hand one out during
        // the teardown.
        if (compound != nullptr && compound->isTearingDown()) {
            found = nullptr;
        } else if (compound != nullptr && compound->scene() != nullptr) {
            // The search goes from near to far: the compound's own scene, then the owner scene,
            // then the scene of the navigation controller, if one exists. The first that is not
            // null wins.
            found = compound->scene();
        } else if (component->ownerScene() != nullptr) {
            found = component->ownerScene();
        } else if (VxNavigationController* navigation = VxNavigationController::existingInstance()) {
            found = navigation->scene3D();
        }
        call.args.rval().set(twinValue(found));
        return true;
    });
}

bool ui(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The component is not used, but going through Natives::run still means that `this` has to be
    // a ComponentScript with its component.
    return Natives::run(cx, argc, vp, VxJsCall::anyCount(), [](VxJsCall& call, VxComponentScript*) {
        VxNavigationController* navigation = VxNavigationController::existingInstance();
        call.args.rval().set(twinValue(navigation != nullptr ? navigation->uiScreen() : nullptr));
        return true;
    });
}

bool entity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::anyCount(), [](VxJsCall& call, VxComponentScript* component) {
        VxCompound* compound = component->compound();
        // Only a compound that is not being torn down and has no entity model fails here. A
        // component without a compound, or with one in teardown, goes on to entityNode below.
        if (compound != nullptr && !compound->isTearingDown() && !compound->entityModel()) {
            // A component of a scene's own container has no entity.
            return VxJsClass::failSilently(call.cx);
        }
        call.args.rval().set(twinValue(component->entityNode()));
        return true;
    });
}

// The value a plain setting gives a script.
bool settingValue(JSContext* cx, VxBaseAttribute* attribute, JS::MutableHandleValue out)
{
    // The hash names the exact type, and each static_cast below relies on the test of its own
    // branch. A new attribute type needs a branch here, or scripts read it as null.
    const std::uint32_t type = attribute->typeHash();
    // Null stays the answer for an empty float, a reference that is not set and a type without a
    // branch.
    out.setNull();
    if (type == VxAttributeFloat::staticTypeHash()) {
        auto* a = static_cast<VxAttributeFloat*>(attribute);
        if (!a->isEmpty()) {
            // The value is asked for again at each read and nothing is kept here, so a script that
            // needs one steady number should store the result.
            out.setNumber(static_cast<double>(a->randomValue()));
        }
    } else if (type == VxAttributeBool::staticTypeHash()) {
        out.setBoolean(static_cast<VxAttributeBool*>(attribute)->value());
    } else if (type == VxAttributePoint::staticTypeHash()) {
        auto* a = static_cast<VxAttributePoint*>(attribute);
        // An axis counts as empty only if the attribute allows empties at all: with emptyAllowed
        // false, both flags are false and the numbers are passed whatever isXEmpty says.
        const bool empty = a->emptyAllowed();
        out.setObjectOrNull(vec2ToJs(cx, a->randomValue(), empty && a->isXEmpty(), empty && a->isYEmpty()));
    } else if (type == VxAttributeVector3D::staticTypeHash()) {
        auto* a = static_cast<VxAttributeVector3D*>(attribute);
        const bool empty = a->emptyAllowed();
        out.setObjectOrNull(
            vec3ToJs(cx, a->randomValue(), empty && a->isXEmpty(), empty && a->isYEmpty(), empty && a->isZEmpty()));
    } else if (type == VxAttributeColor::staticTypeHash()) {
        out.setObjectOrNull(color4BToJs(cx, engine::Color4B(static_cast<VxAttributeColor*>(attribute)->value())));
    } else if (type == VxAttributeString::staticTypeHash() || type == VxAttributeStringList::staticTypeHash()) {
        // A string list is read through VxAttributeString, so the script gets its single text and
        // not an array.
        JSString* text = VxJsClass::textToString(cx, static_cast<VxAttributeString*>(attribute)->value());
        if (text == nullptr) {
            return false;
        }
        out.setString(text);
    } else {
        // The branches only pick the model and the script class for it, so that wrapping and its
        // failure are handled once below. The shared pointer keeps the model alive meanwhile.
        std::shared_ptr<VxModel> referred;
        const JSClass* wrapper = nullptr;
        if (type == VxAttributeAnimation::staticTypeHash()) {
            referred = static_cast<VxAttributeAnimation*>(attribute)->value();
            wrapper = VxJsClass::classOf<VxModelAnimation>();
        } else if (type == VxAttributeMesh::staticTypeHash()) {
            referred = static_cast<VxAttributeMesh*>(attribute)->value();
            wrapper = VxJsClass::classOf<VxModelMesh>();
        } else if (type == VxAttributeAsset::staticTypeHash()) {
            referred = static_cast<VxAttributeAsset*>(attribute)->value();
            wrapper = VxJsClass::classOf<VxModelAsset>();
        }
        if (referred) {
            JSObject* object = VxJsWrapper::wrapModel(cx, wrapper, referred);
            if (object == nullptr) {
                return false;
            }
            out.setObject(*object);
        }
    }
    return true;
}

// The entry of attribute and animation: the component and the name; without
// an argument the call succeeds without a result. False when the call is
// over, with `result` its outcome.
bool enterWithName(JSContext* cx, const JS::CallArgs& args, VxComponentScript** component, std::string* name,
                   bool* result)
{
    *component = self(cx, args);
    *result = *component != nullptr;
    // False with a false result: `this` had no component, and the native has to fail.
    if (*component == nullptr) {
        return false;
    }
    // Set only after self has run, because the result shares its place with the callee, which an
    // error about `this` may still name.
    args.rval().setUndefined();
    if (args.length() == 0) {
        return false;
    }
    *result = VxJsClass::toText(cx, args, 0, name);
    // A name that cannot be read makes both the return value and the result false; a readable one
    // makes both true, and the body runs.
    return *result;
}

// A function of a name on the component behind `this` (enterWithName).
template <typename Body>
bool withName(JSContext* cx, unsigned argc, JS::Value* vp, Body body)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxComponentScript* component = nullptr;
    std::string name;
    bool result = true;
    if (!enterWithName(cx, args, &component, &name, &result)) {
        // This is not always a failure: attribute() without arguments ends here with true and
        // gives undefined.
        return result;
    }
    return body(cx, args, component, name);
}

// A setting without a connection gives its value. A connected one gives an array with an entry for
// each component at the other end, or null when there is none. An unknown name gives null too.
bool attribute(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return withName(cx, argc, vp,
                    [](JSContext* cx, const JS::CallArgs& args, VxComponentScript* component, const std::string& name) {
                        VxBaseAttribute* found = component->attribute(name);
                        if (found == nullptr) {
                            args.rval().setNull();
                            return true;
                        }
                        if (found->connectionType() == kConnectionNone) {
                            return settingValue(cx, found, args.rval());
                        }
                        std::vector<VxComponent::Connection> pairs = component->connectedComponents(found);
                        if (pairs.empty()) {
                            args.rval().setNull();
                            return true;
                        }
                        // The array gets its full length at the start, and the loop fills each
                        // index, so it has no holes.
                        JS::RootedObject array(cx, JS::NewArrayObject(cx, pairs.size()));
                        if (!array) {
                            return false;
                        }
                        // The second argument of the script call is passed to each script that is
                        // asked. get(1) gives undefined when it was left out, where args[1] would
                        // read past the arguments.
                        JS::RootedValue value(cx, args.get(1));
                        for (std::size_t i = 0; i < pairs.size(); ++i) {
                            JS::RootedValue element(cx);
                            // Only component scripts can answer a request; other kinds of
                            // component leave the element undefined and are replaced by their twin
                            // below.
                            if (auto* script = dynamic_cast<VxComponentScript*>(pairs[i].first)) {
                                script->requested(pairs[i].second->name(), value, component, &element);
                                // The answer may belong to another compartment, and the engine
                                // does not allow such a value to be stored directly; this gives
                                // one that is valid in the current compartment.
                                if (!JS_WrapValue(cx, &element)) {
                                    return false;
                                }
                            }
                            // Only undefined counts as no answer. With a script that answers 7,
                            // one that answers null and a component that is no script, the array
                            // is 7, null and the twin of the third.
                            if (element.isUndefined()) {
                                element.set(twinValue(pairs[i].first));
                            }
                            if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), element)) {
                                return false;
                            }
                        }
                        args.rval().setObject(*array);
                        return true;
                    });
}

bool animation(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return withName(cx, argc, vp,
                    [](JSContext* cx, const JS::CallArgs& args, VxComponentScript* component, const std::string& name) {
                        // Null replaces the undefined set by enterWithName, and it remains the
                        // answer on every path below that finds no animation.
                        args.rval().setNull();
                        VxCompound* compound = component->compound();
                        if (compound == nullptr || !compound->entityModel()) {
                            return true;
                        }
                        VxComponent* named = compound->component(name);
                        // The component has to exist under that name and have an animation model;
                        // any other kind counts as not found, even if it has a node.
                        engine::Node* node = named != nullptr && modelCast<VxModelComponentAnimation>(named->model())
                                                 ? named->animationNode()
                                                 : nullptr;
                        if (node != nullptr) {
                            // What the script gets stands for the node and not for the component.
                            // VxPAnimationObject is only declared in this file, as a key for
                            // finding its script class.
                            JSObject* object = VxJsWrapper::wrapRef(cx, VxJsClass::classOf<VxPAnimationObject>(), node);
                            if (object == nullptr) {
                                return false;
                            }
                            args.rval().setObject(*object);
                        }
                        return true;
                    });
}

bool enableTouch(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run(cx, argc, vp, VxJsCall::anyCount(), [](VxJsCall& call, VxComponentScript* component) {
        // Both arguments are optional: enableTouch() passes false and 1, enableTouch(true) passes
        // true and 1, and enableTouch(true, 5) passes true and 5.
        const bool swallow = call.args.length() >= 1 && VxJsClass::toFlag(call.args, 0);
        int32_t priority = 1;
        if (call.args.length() == 2 && !VxJsClass::toInt(call.cx, call.args, 1, &priority)) {
            return false;
        }
        component->enableTouch(swallow, priority);
        call.args.rval().setUndefined();
        return true;
    });
}

bool connectedComponents(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 1) {
        // A wrong count goes to warn and not to fail, unlike in portNames, and it is checked
        // before `this` is looked at.
        return VxJsClass::warn(cx, args, "expecting 1 argument - connection name");
    }
    VxComponentScript* component = self(cx, args);
    std::string name;
    if (component == nullptr || !VxJsClass::toText(cx, args, 0, &name)) {
        return false;
    }
    // Unlike attribute, this asks no script for an answer: the elements are the twins of the
    // connected components, and a name without connections gives an empty array and not null.
    std::vector<VxComponent::Connection> pairs = component->connectedComponents(name);
    JS::RootedObject array(cx, JS::NewArrayObject(cx, pairs.size()));
    if (!array) {
        return false;
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        JS::RootedValue twin(cx, twinValue(pairs[i].first));
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), twin)) {
            return false;
        }
    }
    args.rval().setObject(*array);
    return true;
}

// inputSignals and outputSignals: the names of the model's ports of a role.
bool portNames(JSContext* cx, unsigned argc, JS::Value* vp, VxAttributeConnectionType role)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) {
        return VxJsClass::fail(cx, "expecting 0 arguments");
    }
    VxComponentScript* component = self(cx, args);
    if (component == nullptr) {
        return false;
    }
    JS::RootedValueVector names(cx);
    if (component->model()) {
        for (VxBaseAttribute* port : component->model()->attributes()) {
            // The role has to match exactly, so plain settings are left out. The names keep the
            // order of the model's attributes, and a component without a model gives an empty
            // array.
            if (port->connectionType() != role) {
                continue;
            }
            JSString* text = VxJsClass::textToString(cx, port->name());
            // The new text is held by a bare pointer only until this append, which roots it before
            // the next text is made.
            if (text == nullptr || !names.append(JS::StringValue(text))) {
                return false;
            }
        }
    }
    return giveObject(args, JS::NewArrayObject(cx, names));
}

bool inputSignals(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return portNames(cx, argc, vp, kConnectionInput);
}

bool outputSignals(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return portNames(cx, argc, vp, kConnectionOutput);
}

// The numbers are the `length` that scripts see and limit nothing: animation shows 0 but reads a
// name.
const JSFunctionSpec kFunctions[] = {
    JS_FN("emitSignal", emitSignal, 2, VxJsClass::kFunctionAttributes),
    JS_FN("scene", scene, 0, VxJsClass::kFunctionAttributes),
    JS_FN("ui", ui, 0, VxJsClass::kFunctionAttributes),
    JS_FN("entity", entity, 0, VxJsClass::kFunctionAttributes),
    JS_FN("attribute", attribute, 1, VxJsClass::kFunctionAttributes),
    JS_FN("animation", animation, 0, VxJsClass::kFunctionAttributes),
    JS_FN("enableTouch", enableTouch, 2, VxJsClass::kFunctionAttributes),
    JS_FN("connectedComponents", connectedComponents, 1, VxJsClass::kFunctionAttributes),
    JS_FN("inputSignals", inputSignals, 0, VxJsClass::kFunctionAttributes),
    JS_FN("outputSignals", outputSignals, 0, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

// Null whenever no collector is alive. It does not own the collector it points to, and it has no
// lock, so collectors and the scripts that make components have to run on one thread.
VxJsComponentScript::Collector* gCollector = nullptr;

bool construct(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject object(cx);
    if (args.isConstructing()) {
        // Takes the prototype from `new.target`, so an object of a script class that extends this
        // one gets the methods of that class.
        object = JS_NewObjectForConstructor(cx, &kClass, args);
    } else {
        // Called without `new`: the same object as with it.
        JS::RootedObject prototype(cx, VxJsClass::prototype(cx, &kClass));
        // A plain call has no `new.target`, so the prototype of the class is passed explicitly.
        object = JS_NewObjectWithGivenProto(cx, &kClass, prototype);
    }
    if (!object) {
        return false;
    }
    // Only a component script's creation run makes a component: anywhere
    // else nobody would own it, and the object stays without one.
    if (gCollector != nullptr) {
        // Until keepOnly runs, the collector's list is what keeps track of the new component,
        // since the script object will not delete it.
        auto* component = new VxComponentScript();
        component->setJsObject(object);
        // The link goes both ways: the component knows its object, and the slot leads from the
        // object back to the component. The slot holds a bare pointer that the garbage collector
        // does not follow.
        JS::SetReservedSlot(object, VxJsObject::kPrivateSlot, JS::PrivateValue(component));
        gCollector->add(component);
    }
    args.rval().setObject(*object);
    return true;
}

} // namespace

// Passes a constructor, so scripts can use `new` on this class. A null from declare becomes false.
bool VxJsComponentScript::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, construct, nullptr, kFunctions, nullptr, nullptr) != nullptr;
}

// Collectors nest: each one remembers the one before it and takes its place, so a creation run
// inside another gathers only its own components.
VxJsComponentScript::Collector::Collector() : outer_(gCollector)
{
    gCollector = this;
}

VxJsComponentScript::Collector::~Collector()
{
    // Puts back the collector that was active before, which is right only if collectors end in the
    // reverse order of their start, as local variables do. Components are not deleted here;
    // keepOnly does that and has to run before.
    gCollector = outer_;
}

// Ends a creation run. If A, B and C were made, keepOnly(B) deletes A and C and returns B, which
// the caller then has to look after. The candidate is only compared by address, so null or a
// component from elsewhere matches nothing: all are deleted and null is returned.
VxComponentScript* VxJsComponentScript::Collector::keepOnly(VxComponentScript* candidate)
{
    VxComponentScript* kept = nullptr;
    for (VxComponentScript* component : made_) {
        if (component == candidate) {
            kept = component;
        } else {
            delete component;
        }
    }
    // Without this, a second call would go through pointers that are already deleted, and the kept
    // component would still be in the list.
    made_.clear();
    return kept;
}
