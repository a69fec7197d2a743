/*
 * Checks the script classes that wrap native models: that they are declared under their script
 * names and that a wrapper returns its model only when asked with the class it was made with.
 * Wrappers are made natively here, in the realm of the host's global.
 */
#include "script/api/VxJsModelWrapper.h"

#include "ScriptHostFixture.h"
#include "script/api/VxJsComponent.h"
#include "support/VxTestModel.h"

#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

TEST_F(ScriptHostTest, TheComponentTwinAndTheModelWrapperClassesAreDeclared)
{
    bool ok = false;
    // Two of the class names contain a space, so scripts can reach them only through this[...].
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
    const JSClass* classes[] = {VxJsModelWrapper::animationModelClass(), VxJsModelWrapper::meshModelClass(),
                                VxJsModelWrapper::assetModelClass()};
    for (const JSClass* jsClass : classes) {
        SCOPED_TRACE(jsClass->name);
        JS::RootedObject wrapper(cx(), VxJsModelWrapper::wrap(cx(), jsClass, model.get()));
        ASSERT_TRUE(wrapper);
        EXPECT_EQ(JS::GetClass(wrapper), jsClass);
        // wrap was given the raw pointer, yet modelOf returns something comparable with the shared
        // pointer.
        EXPECT_EQ(VxJsModelWrapper::modelOf(wrapper, jsClass), model);
        // Picks a class that differs from the current one: the second for the first, the first for
        // the others.
        const JSClass* other = jsClass == classes[0] ? classes[1] : classes[0];
        EXPECT_EQ(VxJsModelWrapper::modelOf(wrapper, other), nullptr);
        // Wrapping null still makes an object of the class, just one without a model.
        JS::RootedObject empty(cx(), VxJsModelWrapper::wrap(cx(), jsClass, nullptr));
        ASSERT_TRUE(empty);
        EXPECT_EQ(VxJsModelWrapper::modelOf(empty, jsClass), nullptr);
    }
}
