/*
 * Gives scripts the text, opacity, position and global depth of a label component. Each setter
 * works on what the component holds: the text goes to the component itself, the opacity to its
 * label and the position to its container. A component without a label or container accepts the
 * call and changes nothing.
 */
#include "bindings/VxJsComponentLabel.h"

#include "behaviours/world3d/VxComponentLabel.h"
#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsComponentNatives.h"
#include "engine/label/LabelBMFont.h"
#include "scene3d/entities/VxEntityCc.h"
#include "scene3d/rendering/VxSprite3D.h"

#include <js/Class.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

#include <string>

namespace {

const JSClass kClass = {"ComponentLabel", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// Registers the class during program start, under VxComponent too, so code that takes any
// component also takes a label's twin.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxComponentLabel, VxComponent>(&kClass);

using Label = VxComponentLabel;

// Node units per script unit of the holder's position.
constexpr float kNodeUnits = VxEntityCc::kNodeUnitsPerModelUnit;

using Natives = VxJsCall::Of<Label, &kClass>;

bool setText(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::set<&Label::setText>(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - text"));
}

// The alpha as a float, then an integer, keeping its low 8 bits.
bool setOpacity(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return Natives::run<float>(
        cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument - alpha"), [](VxJsCall&, Label* label, float alpha) {
            if (label->label() != nullptr) {
                label->label()->setOpacity(vxjscomponent::channelByte(static_cast<double>(alpha)));
            }
            return true;
        });
}

// x, y place the holder in its plane, x, y, z in space; another count ends
// the script without a line.
bool setPosition(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // Two or three arguments are let through. The template reads x and y; z is read in the lambda
    // because it is optional.
    const VxJsCall::Entry entry = {2, 3, "", VxJsCall::Count::kEndSilently};
    return Natives::run<float, float>(cx, argc, vp, entry, [](VxJsCall& call, Label* label, float x, float y) {
        float z = 0.0f;
        // A z that cannot be read ends the call before the holder is touched, so it is never moved
        // by x and y alone.
        if (call.args.length() == 3 && !call.read(2, &z)) {
            return false;
        }
        if (VxSprite3D* holder = label->container()) {
            if (call.args.length() == 2) {
                holder->setPosition(x * kNodeUnits, y * kNodeUnits);
            } else {
                // All three coordinates are scaled by the same factor as x and y in the branch
                // above, so both forms take script units.
                holder->setPosition3D(engine::Vec3(x, y, z) * kNodeUnits);
            }
        }
        return true;
    });
}

constexpr auto labelClass = &VxJsComponentLabel::jsClass;

constexpr unsigned kAttrs = VxJsClass::kFunctionAttributes;

// The number in each row is only the function's `length` as scripts see it. setPosition shows 1
// there, while its Entry decides which counts are accepted.
const JSFunctionSpec kFunctions[] = {
    JS_FN("setText", setText, 1, kAttrs),
    JS_FN("setOpacity", setOpacity, 1, kAttrs),
    JS_FN("setPosition", setPosition, 1, kAttrs),
    JS_FN("isRemoved", (vxjscomponent::isRemoved<Label, labelClass>), 0, kAttrs),
    JS_FN("globalDepth", (vxjscomponent::globalDepth<Label, labelClass>), 0, kAttrs),
    JS_FN("setGlobalDepth", (vxjscomponent::setGlobalDepth<Label, labelClass>), 1, kAttrs),
    JS_FS_END,
};

} // namespace

bool VxJsComponentLabel::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declareWith(cx, global, &kClass, kFunctions);
}
