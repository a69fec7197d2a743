/*
 * Answers script calls about the game as a whole by reading or changing engine and player
 * singletons. Each native hands VxJsCall::runStatic the number of arguments it expects with the
 * message for a wrong count, and a lambda that does the work and sets the result. The templates
 * action, setFlag and getFlag produce the natives that differ only in the function called or the
 * settings field touched. No state is kept here, so the mute flags read back whatever
 * VxPSettingsController holds at that moment.
 */
#include "bindings/VxJsSystem.h"

#include "bindings/VxJsCall.h"
#include "bindings/VxJsClass.h"
#include "bindings/VxJsConversions.h"
#include "core/VxModelGeneralSettings.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "player/screens/VxScene.h"
#include "player/services/VxPSettingsController.h"
#include "player/services/VxServices.h"

#include <js/Class.h>
#include <js/PropertySpec.h>
#include <jsapi.h>

namespace {

const JSClass kClass = {"System", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
// No native object stands behind this class, so the binding class itself serves as the type it is
// registered under.
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxJsSystem>(&kClass);

bool giveSize(JSContext* cx, const JS::CallArgs& args, const engine::Size& size)
{
    // Width becomes x and height becomes y, so a size of 800 by 600 reaches the script as the
    // vector (800, 600).
    return giveVec2(cx, args, engine::Vec2(size.width, size.height));
}

// The functions of no arguments that only act: "expecting zero" for any.
template <void (*act)()>
bool action(JSContext* cx, unsigned argc, JS::Value* vp)
{
    // The function to run is a template argument, so the lambda needs no capture and each
    // instantiation is a separate plain native that can sit in the function table.
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting zero"), [](VxJsCall& call) {
        act();
        call.args.rval().setUndefined();
        return true;
    });
}

void saveSettings()
{
    VxPSettingsController::getInstance()->save();
}

void requestReview()
{
    VxServices::getInstance()->requestReview();
}

bool device(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting zero arguments"),
                               [](VxJsCall& call) { return call.giveText(VxServices::getInstance()->platformName()); });
}

bool screenSize(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting zero arguments"), [](VxJsCall& call) {
        return giveSize(call.cx, call.args, engine::Director::getInstance()->getWinSize());
    });
}

bool frameSize(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting zero arguments"), [](VxJsCall& call) {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        // Before a view exists a default Size is given, so the script still receives a vector
        // instead of the call reaching through a null view.
        return giveSize(call.cx, call.args, view != nullptr ? view->getFrameSize() : engine::Size());
    });
}

bool screenOrigin(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting zero arguments"), [](VxJsCall& call) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const engine::Size design = VxModelGeneralSettings::shared()->designSize();
        // Half the difference between the design size and the visible size, on each axis. With a
        // design of 1000 by 800 and 800 by 800 visible, the result is (100, 0). An axis on which
        // more is visible than designed gives a negative value: a design width of 800 with 1000
        // visible gives -100.
        return giveVec2(call.cx, call.args,
                        engine::Vec2((design.width - visible.width) * 0.5f, (design.height - visible.height) * 0.5f));
    });
}

bool sendHapticFeedback(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(1, "expecting one arguments- level of haptic feedback"),
                               [](VxJsCall& call) {
                                   // The level is read as the other platforms take it; this one has a
                                   // single kind of feedback.
                                   int32_t level = 0;
                                   // A failed conversion ends the call before any feedback is
                                   // sent. The number itself goes no further than this check.
                                   if (!VxJsClass::toInt(call.cx, call.args, 0, &level)) {
                                       return false;
                                   }
                                   VxServices::getInstance()->sendHapticFeedback();
                                   call.args.rval().setUndefined();
                                   return true;
                               });
}

// The setters and getters of the two mute flags.
template <bool VxPSettingsController::*flag>
bool setFlag(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(1, "expecting 1 argument"), [](VxJsCall& call) {
        const bool value = VxJsClass::toFlag(call.args, 0);
        // The field is chosen by the template argument, a pointer to member, so one body serves
        // both flags. Only the value in memory changes here; writing the settings out is left to
        // the separate `save` function.
        VxPSettingsController::getInstance()->*flag = value;
        // Setting the background flag to true also stops the music that is playing now. Clearing
        // it starts nothing again, and the effects flag takes no action beyond the assignment.
        if (flag == &VxPSettingsController::muteBackgroundSound && value) {
            engine::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
        }
        call.args.rval().setUndefined();
        return true;
    });
}

template <bool VxPSettingsController::*flag>
bool getFlag(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"), [](VxJsCall& call) {
        return call.giveFlag(VxPSettingsController::getInstance()->*flag);
    });
}

bool fps(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return VxJsCall::runStatic(cx, argc, vp, VxJsCall::fails(0, "expecting 0 arguments"), [](VxJsCall& call) {
        // The cast gives null both when no scene is running and when the running scene is of
        // another type, so either case reads as 0 frames per second.
        auto* scene = dynamic_cast<VxScene*>(engine::Director::getInstance()->getRunningScene());
        return call.giveNumber(scene != nullptr ? static_cast<double>(scene->frameRate()) : 0.0);
    });
}

// The number in each row is only the `length` scripts see on the function; the count is enforced
// by the message and number each native gives to runStatic. JS_FS_END must stay last, since the
// array is passed without a size and the engine stops at that entry.
const JSFunctionSpec kStaticFunctions[] = {
    JS_FN("os", VxJsClass::noOp, 0, VxJsClass::kFunctionAttributes),
    JS_FN("save", action<saveSettings>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("device", device, 0, VxJsClass::kFunctionAttributes),
    JS_FN("requestReview", action<requestReview>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("screenSize", screenSize, 0, VxJsClass::kFunctionAttributes),
    JS_FN("frameSize", frameSize, 0, VxJsClass::kFunctionAttributes),
    JS_FN("screenOrigin", screenOrigin, 0, VxJsClass::kFunctionAttributes),
    JS_FN("sendHapticFeedback", sendHapticFeedback, 1, VxJsClass::kFunctionAttributes),
    JS_FN("setMuteEffectsSound", setFlag<&VxPSettingsController::muteEffectsSound>, 1, VxJsClass::kFunctionAttributes),
    JS_FN("isMuteEffectsSound", getFlag<&VxPSettingsController::muteEffectsSound>, 0, VxJsClass::kFunctionAttributes),
    JS_FN("setMuteBackgroundSound", setFlag<&VxPSettingsController::muteBackgroundSound>, 1,
          VxJsClass::kFunctionAttributes),
    JS_FN("isMuteBackgroundSound", getFlag<&VxPSettingsController::muteBackgroundSound>, 0,
          VxJsClass::kFunctionAttributes),
    JS_FN("fps", fps, 0, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsSystem::init(JSContext* cx, JS::HandleObject global)
{
    // The table goes in the last position, the one for functions of the class object itself, and
    // the places before it stay null. The result is a pointer, so comparing it with null turns it
    // into the success flag init returns.
    return VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, nullptr, nullptr, kStaticFunctions) !=
           nullptr;
}
