/*
 * Lets scripts work with an interface screen, translating calls on the twin into calls on
 * VxPScreenUi and the nodes it returns into script values. The natives for finding, creating and
 * music get the screen through screenOrNothing, which separates a wrong `this`, an error, from a
 * screen that is gone, a quiet undefined. The camera native uses nativeThis instead and fails when
 * it gets no screen. Found buttons, images and texts are given as new weak wrappers, entities as
 * their twins.
 */
#include "bindings/VxJsUi.h"

#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "bindings/VxJsWrapper.h"
#include "player/interface/VxPObjectButton.h"
#include "player/interface/VxPObjectImage.h"
#include "player/interface/VxPObjectText.h"
#include "player/screens/VxPScreenUi.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCameraCc.h"

#include <js/Array.h>
#include <js/Class.h>
#include <js/PropertyAndElement.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <string>
#include <vector>

namespace {

const JSClass kClass = {"Ui", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxPScreenUi>(&kClass);

// The screen behind `this` for the functions that do nothing once it is
// gone: false (reported) only for a `this` of another class.
bool screenOrNothing(JSContext* cx, const JS::CallArgs& args, VxPScreenUi** screen)
{
    // This check has to come first, because toObject() below is valid only when `this` is an
    // object. A return of true does not promise a screen: callers must still test the pointer for
    // null.
    if (!VxJsClass::thisIsOf(args, {&kClass})) {
        VxJsClass::reportIncompatibleThis(cx, args, &kClass);
        return false;
    }
    *screen = static_cast<VxPScreenUi*>(VxJsClass::privateOf(&args.thisv().toObject(), &kClass));
    return true;
}

// The script value of a found interface object: a new Button, Image or
// Label wrapper, an asset entity's twin; undefined (skipped) for any other.
bool valueOfObject(JSContext* cx, engine::Node* node, JS::MutableHandleValue out)
{
    const JSClass* wrapper = nullptr;
    // The first cast that succeeds decides the kind. A null node fails all of them and comes out
    // as undefined, like a node of a kind scripts have no class for.
    if (dynamic_cast<VxPObjectButton*>(node) != nullptr) {
        wrapper = VxJsClass::classOf<VxPObjectButton>();
    } else if (dynamic_cast<VxPObjectImage*>(node) != nullptr) {
        wrapper = VxJsClass::classOf<VxPObjectImage>();
    } else if (dynamic_cast<VxPObjectText*>(node) != nullptr) {
        wrapper = VxJsClass::classOf<VxPObjectText>();
    } else if (auto* entity = dynamic_cast<VxEntityAssetCc*>(node)) {
        out.set(twinValue(entity));
        return true;
    } else {
        out.setUndefined();
        return true;
    }
    // A new wrapper is made on each call, so finding the same button twice gives two script
    // objects that are not equal under ===, though both watch the same node.
    JSObject* object = VxJsWrapper::wrapRef(cx, wrapper, node);
    if (object == nullptr) {
        return false;
    }
    out.setObject(*object);
    return true;
}

bool find(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxPScreenUi* screen = nullptr;
    if (!screenOrNothing(cx, args, &screen)) {
        return false;
    }
    // Setting the result now lets the early exits below return true with undefined as the answer.
    args.rval().setUndefined();
    // A wrong number of arguments is answered with undefined and no message, unlike in create,
    // which warns.
    if (args.length() != 1 || screen == nullptr) {
        return true;
    }
    std::string name;
    if (!VxJsClass::toText(cx, args, 0, &name)) {
        return false;
    }
    const std::vector<engine::Node*> found = screen->findObjectsByName(name);
    // The array is rooted because the loop makes further script objects, and any such allocation
    // may run the garbage collector. Its length is fixed at the number of nodes found, before it
    // is known how many will be skipped.
    JS::RootedObject array(cx, JS::NewArrayObject(cx, found.size()));
    if (!array) {
        return false;
    }
    // Skipped objects leave the last slots empty.
    uint32_t next = 0;
    JS::RootedValue value(cx);
    for (engine::Node* node : found) {
        if (!valueOfObject(cx, node, &value)) {
            return false;
        }
        // The index moves on only when a value is stored. With three nodes of which the second is
        // skipped, slots 0 and 1 are filled, slot 2 is a hole and the length stays 3, so scripts
        // must expect undefined at the end.
        if (!value.isUndefined() && !JS_SetElement(cx, array, next++, value)) {
            return false;
        }
    }
    args.rval().setObject(*array);
    return true;
}

bool create(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // The count is checked before args[0] is read further down, since indexing past the arguments
    // given is not allowed.
    if (args.length() != 1 && args.length() != 2) {
        return VxJsClass::warn(cx, args,
                               "expecting 1 or 2 arguments - Name of asset that can be created and optional parent");
    }
    VxPScreenUi* screen = nullptr;
    if (!screenOrNothing(cx, args, &screen)) {
        return false;
    }
    args.rval().setUndefined();
    // A null name gives undefined here and is not converted to text.
    if (screen == nullptr || args[0].isNull()) {
        return true;
    }
    std::string name;
    if (!VxJsClass::toText(cx, args, 0, &name)) {
        return false;
    }
    void* parent = nullptr;
    // A parent that is left out, null or undefined stays a null pointer. The length is tested
    // first so that args[1] is read only when it was passed; any other value must be an asset
    // entity or the call fails.
    if (args.length() == 2 && !args[1].isNullOrUndefined() &&
        !VxJsClass::toInstance(cx, args, 1, {VxJsClass::classOf<VxEntityAssetCc>()}, "an Entity", &parent)) {
        return false;
    }
    // The cast from void* relies on toInstance having been given the class of VxEntityAssetCc and
    // no other.
    engine::Node* node = screen->addEntityProxy(name, static_cast<VxEntityAssetCc*>(parent));
    if (node != nullptr) {
        args.rval().set(twinValue(dynamic_cast<VxEntityCc*>(node)));
    }
    return true;
}

// The screen's music, started or stopped; nothing once the screen is gone.
template <void (VxPScreen::*change)()>
bool music(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    VxPScreenUi* screen = nullptr;
    if (!screenOrNothing(cx, args, &screen)) {
        return false;
    }
    if (screen != nullptr) {
        (screen->*change)();
    }
    args.rval().setUndefined();
    return true;
}

bool camera(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (args.length() != 0) {
        return true;
    }
    // Unlike screenOrNothing, a null here counts as a failure, so the native returns false instead
    // of giving undefined.
    auto* screen = VxJsClass::nativeThis<VxPScreenUi>(cx, args, &kClass);
    if (screen == nullptr) {
        return false;
    }
    // Null before the screen has made its camera entity.
    args.rval().set(twinValue(screen->uiCameraEntity()));
    return true;
}

const JSFunctionSpec kFunctions[] = {
    JS_FN("find", find, 1, VxJsClass::kFunctionAttributes),
    JS_FN("create", create, 2, VxJsClass::kFunctionAttributes),
    JS_FN("playBackgroundMusic", music<&VxPScreen::playBackgroundMusic>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("stopBackgroundMusic", music<&VxPScreen::stopBackgroundMusic>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("camera", camera, 0, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsUi::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
