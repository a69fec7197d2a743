/*
 * Checks how a player button runs a script function set as its callback beside its native one.
 * Each case binds a counting or a throwing function with bind(), activates the button and looks at
 * the native counter and the state of the script engine. The script host is a singleton made anew
 * for each case; one case destroys it while the button still lives, and the button must then leave
 * the script alone.
 */
#include "player/interface/VxPObjectButton.h"

#include "models/buttons/VxModelObjectButton.h"
#include "player/services/VxPSettingsController.h"
#include "script/VxScriptController.h"
#include "support/TestPaths.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <js/RootingAPI.h>
#include <jsapi.h>

namespace {

class VxPObjectButtonScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        VxScriptController::destroyInstance();
        // Set while no host exists, so that the one getInstance() makes next starts with this
        // folder.
        VxScriptController::setStartupScriptFolder(testsupport::sourceDir() + "/scripts");
        host = VxScriptController::getInstance();
        // count() adds to this.n, so target.n only rises if the button passes target as this.
        ASSERT_TRUE(host->evaluate("var target = { n: 0 };"
                                   "function count() { this.n += 1; }"
                                   "function fail() { throw new Error('broken handler'); }"));
        model = makeModel<VxModelObjectButton>("Button");
        button = VxPObjectButton::createFromModel(model, nullptr);
        ASSERT_NE(button, nullptr);
        // This reference keeps the button alive for the whole case. TearDown() gives it back,
        // unless the case has done so and cleared the pointer.
        button->retain();
        button->setCallback([this](engine::Ref*) { ++activations; });
    }

    void TearDown() override
    {
        if (button) {
            button->release();
        }
        VxScriptController::destroyInstance();
        VxPSettingsController::destroyInstance();
    }

    // Binds the global function of the name with the global "target" as this.
    void bind(const char* function)
    {
        JSContext* cx = host->context();
        // SpiderMonkey's collector may move or free objects during calls into the engine, so
        // values held across them are rooted. The realm of the global is entered before its
        // properties are read.
        JS::RootedObject global(cx, host->global());
        JSAutoRealm realm(cx, global);
        JS::RootedValue target(cx);
        JS::RootedValue callback(cx);
        ASSERT_TRUE(JS_GetProperty(cx, global, "target", &target));
        ASSERT_TRUE(JS_GetProperty(cx, global, function, &callback));
        JS::RootedObject self(cx, &target.toObject());
        button->setScriptCallback(self, callback);
    }

    double count()
    {
        JSContext* cx = host->context();
        JS::RootedObject global(cx, host->global());
        JSAutoRealm realm(cx, global);
        JS::RootedValue result(cx);
        EXPECT_TRUE(JS_GetProperty(cx, global, "target", &result));
        // The object gets its own root before result is overwritten with the number.
        JS::RootedObject target(cx, &result.toObject());
        EXPECT_TRUE(JS_GetProperty(cx, target, "n", &result));
        return result.toNumber();
    }

    VxScriptController* host = nullptr;
    std::shared_ptr<VxModelObjectButton> model;
    VxPObjectButton* button = nullptr;
    int activations = 0;
};

TEST_F(VxPObjectButtonScriptTest, ScriptCallbackRunsWithItsThisEvenWhenDisabled)
{
    bind("count");
    button->activate();
    EXPECT_EQ(count(), 1.0);
    EXPECT_EQ(activations, 1);

    button->setEnabled(false);
    button->activate();
    EXPECT_EQ(count(), 2.0);
    // Disabling stops the native callback only: the script has now run twice, the native one still
    // once.
    EXPECT_EQ(activations, 1);
}

TEST_F(VxPObjectButtonScriptTest, FailingScriptCallbackIsReportedAndActivationGoesOn)
{
    bind("fail");
    button->activate();
    EXPECT_EQ(activations, 1);
    JSContext* cx = host->context();
    // An exception left pending on the context would disturb the next script call.
    EXPECT_FALSE(JS_IsExceptionPending(cx));
}

TEST_F(VxPObjectButtonScriptTest, ButtonOutlivingTheHostDoesNotCallIntoIt)
{
    bind("count");
    VxScriptController::destroyInstance();
    button->activate();
    EXPECT_EQ(activations, 1);
    // Released after the host is gone, so giving up the button is tried without a host too. The
    // null pointer keeps TearDown() from releasing it twice.
    button->release();
    button = nullptr;
}

} // namespace
