#include "bindings/VxJsAds.h"

#include "bindings/VxJsClass.h"
#include "player/services/VxAdsManager.h"
#include "player/services/VxPSettingsController.h"
#include "script/VxScriptCallback.h"
#include "script/VxScriptController.h"

#include <js/CallAndConstruct.h>
#include <js/Class.h>
#include <js/PropertySpec.h>
#include <js/RootingAPI.h>
#include <js/ValueArray.h>
#include <jsapi.h>

#include <memory>

namespace {

const JSClass kClass = {"Ads", JSCLASS_HAS_RESERVED_SLOTS(1), nullptr, nullptr, nullptr, nullptr};
[[maybe_unused]] const bool kClassKind = VxJsClass::standsFor<VxJsAds>(&kClass);

const char* const kExpectingZero = "expecting zero argumens";

// The script function of a rewarded video's completion, called on the
// global object through the script host (VxScriptCallback), rooted while any
// copy of the completion lives. Once the script host has shut down the
// completion does nothing.
class Completion {
public:
    Completion(JSContext* cx, JS::HandleObject global, JS::HandleValue function)
        : callback_(cx, global, function, "showRewardedVideo completion")
    {
    }

    void operator()(bool watched, bool rewarded)
    {
        if (!VxScriptController::hasInstance()) {
            return;
        }
        JS::RootedValueArray<2> args(VxScriptController::getInstance()->context());
        args[0].setBoolean(watched);
        args[1].setBoolean(rewarded);
        callback_.call(args);
    }

private:
    VxScriptCallback callback_;
};

bool showRewardedVideo(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() > 1) {
        return VxJsClass::fail(cx, "expecting zero or one argumens (completion handler is optional)");
    }
    args.rval().setUndefined();
    if (args.length() == 0) {
        VxAdsManager::getInstance()->showRewardedVideo(nullptr);
        return true;
    }
    // Only a function gets a completion; any other value does nothing.
    if (!args[0].isObject() || !JS::IsCallable(&args[0].toObject())) {
        return true;
    }
    JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
    auto completion = std::make_shared<Completion>(cx, global, args[0]);
    VxAdsManager::getInstance()->showRewardedVideo([completion](bool watched, bool rewarded) {
        // The completion lives to the end of its call, whatever the
        // call does with the one the manager keeps.
        const std::shared_ptr<Completion> alive = completion;
        (*alive)(watched, rewarded);
    });
    return true;
}

// The functions of no argument: `act` sets the result.
template <typename Act>
bool withoutArguments(JSContext* cx, unsigned argc, JS::Value* vp, Act act)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (args.length() != 0) {
        return VxJsClass::fail(cx, kExpectingZero);
    }
    act(args);
    return true;
}

bool isRewardedVideoAvailable(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return withoutArguments(cx, argc, vp, [](const JS::CallArgs& args) {
        args.rval().setBoolean(VxAdsManager::getInstance()->isRewardedVideoReady());
    });
}

bool showInterstitial(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return withoutArguments(cx, argc, vp, [](const JS::CallArgs& args) {
        VxAdsManager::getInstance()->showInterstitial(nullptr);
        args.rval().setUndefined();
    });
}

// showBanner and hideBanner alike: the manager's one banner operation.
bool banner(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return withoutArguments(cx, argc, vp, [](const JS::CallArgs& args) {
        VxAdsManager::getInstance()->hideBanner();
        args.rval().setUndefined();
    });
}

bool isRemoveAdsPurchased(JSContext* cx, unsigned argc, JS::Value* vp)
{
    return withoutArguments(cx, argc, vp, [](const JS::CallArgs& args) {
        args.rval().setBoolean(VxPSettingsController::getInstance()->isRemoveAdsPurchased());
    });
}

const JSFunctionSpec kStaticFunctions[] = {
    JS_FN("showRewardedVideo", showRewardedVideo, 0, VxJsClass::kFunctionAttributes),
    JS_FN("isRewardedVideoAvailable", isRewardedVideoAvailable, 0, VxJsClass::kFunctionAttributes),
    JS_FN("showInterstitial", showInterstitial, 0, VxJsClass::kFunctionAttributes),
    JS_FN("showBanner", banner, 0, VxJsClass::kFunctionAttributes),
    JS_FN("hideBanner", banner, 0, VxJsClass::kFunctionAttributes),
    JS_FN("isRemoveAdsPurchased", isRemoveAdsPurchased, 0, VxJsClass::kFunctionAttributes),
    JS_FS_END,
};

} // namespace

bool VxJsAds::init(JSContext* cx, JS::HandleObject global)
{
    return VxJsClass::declare(cx, global, &kClass, VxJsClass::noOp, nullptr, nullptr, nullptr, kStaticFunctions) !=
           nullptr;
}
