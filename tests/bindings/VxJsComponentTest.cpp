/*
 * Checks that a native component kind with no script class of its own reaches scripts as a bare
 * Component, whose prototype holds nothing but its constructor.
 */
#include "bindings/VxJsComponent.h"

#include "behaviours/world3d/VxComponentDistance.h"
#include "support/ScriptHostFixture.h"

#include <js/PropertyAndElement.h>
#include <jsapi.h>

TEST_F(ScriptHostTest, AKindWithoutAClassOfItsOwnReachesScriptsAsAComponentWithoutFunctions)
{
    auto* distance = new VxComponentDistance();
    {
        JSAutoRealm realm(cx(), host()->global());
        JS::RootedObject global(cx(), host()->global());
        JS::RootedValue twin(cx(), JS::ObjectOrNullValue(distance->jsObject()));
        ASSERT_TRUE(JS_DefineProperty(cx(), global, "c", twin, 0));
    }
    EXPECT_EQ(VxJsComponent::nativeOf(distance->jsObject()), distance);
    // The third value shows that isRemoved is absent, the fourth what log prints for new
    // Component().
    EXPECT_EQ(run("log(c instanceof Component, Object.getOwnPropertyNames(Component.prototype).join(),"
                  " typeof c.isRemoved, new Component());"),
              "JS Log: true constructor undefined undefined \n");
    distance->release();
}
