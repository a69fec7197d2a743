/*
 * Checks the script classes that wrap models: that they are declared, that a wrapper yields its
 * model only when asked for as its own class, and that it doesn't keep the model alive. The native
 * tests call wrap() and modelOf() directly, and the last one puts wrappers into the global object
 * and calls them from script.
 */
#include "bindings/VxJsModelWrapper.h"

#include "bindings/VxJsComponent.h"
#include "support/ScriptCallTable.h"
#include "support/ScriptHostFixture.h"
#include "support/VxTestModel.h"

#include <js/PropertyAndElement.h>

#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

TEST_F(ScriptHostTest, TheComponentTwinAndTheModelWrapperClassesAreDeclared)
{
    bool ok = false;
    // Names containing a space can't be written as identifiers, so those classes are looked up as
    // properties of the global object.
    EXPECT_EQ(run("log([typeof Component, typeof ComponentScript, typeof AnimationModel, typeof this['Mesh Model'],"
                  " typeof this['Asset Model']].join(' '));",
                  &ok),
              "JS Log: function function function function function \n");
    EXPECT_TRUE(ok);
    EXPECT_STREQ(VxJsComponent::jsClass()->name, "Component");
    EXPECT_STREQ(VxJsModelWrapper::animationModelClass()->name, "AnimationModel");
    EXPECT_STREQ(VxJsModelWrapper::meshModelClass()->name, "Mesh Model");
    EXPECT_STREQ(VxJsModelWrapper::assetModelClass()->name, "Asset Model");
}

TEST_F(ScriptHostTest, AWrapperGivesBackItsModelOnlyAsItsOwnClass)
{
    std::shared_ptr<VxTestModel> model = VxTestModel::create("Wrapped");
    JSAutoRealm realm(cx(), host()->global());
    // The same checks hold for all three classes, since the class is passed to wrap() and
    // modelOf() as an argument.
    const JSClass* classes[] = {VxJsModelWrapper::animationModelClass(), VxJsModelWrapper::meshModelClass(),
                                VxJsModelWrapper::assetModelClass()};
    for (const JSClass* jsClass : classes) {
        SCOPED_TRACE(jsClass->name);
        // Rooted because later script engine calls may run the garbage collector, which could free
        // or move an object held by a plain pointer.
        JS::RootedObject wrapper(cx(), VxJsModelWrapper::wrap(cx(), jsClass, model.get()));
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(JS::GetClass(wrapper), jsClass);
        EXPECT_EQ(VxJsModelWrapper::modelOf(wrapper, jsClass), model);
        // Picks a class that differs from the current one: the second for the first entry, the
        // first for the other two.
        const JSClass* other = jsClass == classes[0] ? classes[1] : classes[0];
        EXPECT_EQ(VxJsModelWrapper::modelOf(wrapper, other), nullptr);
        // Wrapping null still creates an object of the class; it is modelOf() that then answers
        // null.
        JS::RootedObject empty(cx(), VxJsModelWrapper::wrap(cx(), jsClass, nullptr));
        ASSERT_TRUE(empty);
        EXPECT_EQ(VxJsModelWrapper::modelOf(empty, jsClass), nullptr);
    }
}

TEST_F(ScriptHostTest, AnAssetModelGivesItsModelsName)
{
    auto model = std::make_shared<VxTestModel>("Barrel 7");
    // wrap() is given just the raw pointer, so the model is told its owning shared pointer
    // beforehand.
    model->setSelfReference(model);
    auto gone = std::make_shared<VxTestModel>("Gone");
    gone->setSelfReference(gone);
    {
        // The realm is entered for this block alone and left again before the table runs its
        // scripts.
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        const JSClass* assetClass = VxJsModelWrapper::assetModelClass();
        // A failed wrap() would give a null object, which this turns into a script null instead of
        // an invalid object value.
        JS::RootedValue asset(cx(), JS::ObjectOrNullValue(VxJsModelWrapper::wrap(cx(), assetClass, model.get())));
        JS::RootedValue lost(cx(), JS::ObjectOrNullValue(VxJsModelWrapper::wrap(cx(), assetClass, gone.get())));
        JS::RootedValue mesh(
            cx(), JS::ObjectOrNullValue(VxJsModelWrapper::wrap(cx(), VxJsModelWrapper::meshModelClass(), model.get())));
        ASSERT_TRUE(JS_DefineProperty(cx(), global, "asset", asset, 0));
        ASSERT_TRUE(JS_DefineProperty(cx(), global, "lost", lost, 0));
        ASSERT_TRUE(JS_DefineProperty(cx(), global, "mesh", mesh, 0));
    }
    // Drops the test's reference to the model after it was wrapped. The wrapper holds no owning
    // one, so lost.name() finds nothing and reports a null reference.
    gone.reset();
    // `mesh` wraps the very same model as `asset`, so the TypeError comes from the wrapper's class
    // and not from its content.
    checkCallRows(
        host(),
        {
            {"asset.name()", "\"Barrel 7\""},
            {"asset.name(1)", "Error: expecting 0 arguments", ScriptOutcome::kEnded},
            {"lost.name()", "Error: null reference", ScriptOutcome::kEnded},
            {"asset.name.call(mesh)", "TypeError: Asset Model.prototype.name called on incompatible Mesh Model",
             ScriptOutcome::kEnded},
            {"Object.getOwnPropertyNames(globalThis['Mesh Model'].prototype).join()", "\"constructor\""},
        },
        [this](const std::string& script) { return runLoneComponent(script); });
}
