/*
 * Checks that a live scene's script object has the class behind the global Scene and leads back to
 * that scene, and that releasing the scene cuts the link.
 */
#include "script/api/VxJsScene.h"

#include "ScriptHostFixture.h"
#include "models/screens/VxModelScene.h"
#include "scene3d/VxScreenScene3D.h"

#include <js/Class.h>
#include <js/Object.h>
#include <jsapi.h>

#include <memory>

TEST_F(ScriptHostTest, A3DSceneHasATwinOfClassSceneWhileItLives)
{
    bool ok = false;
    EXPECT_EQ(run("log(typeof Scene);", &ok), "JS Log: function \n");
    EXPECT_TRUE(ok);
    EXPECT_STREQ(VxJsScene::jsClass()->name, "Scene");

    JSAutoRealm realm(cx(), host()->global());
    auto* scene = new VxScreenScene3D(std::make_shared<VxModelScene>("Twin"));
    JS::RootedObject twin(cx(), scene->jsObject());
    ASSERT_TRUE(twin);
    EXPECT_EQ(JS::GetClass(twin), VxJsScene::jsClass());
    EXPECT_EQ(VxJsScene::nativeOf(twin), scene);
    // The root keeps the twin past its scene, so the lookup must turn null.
    scene->release();
    EXPECT_EQ(VxJsScene::nativeOf(twin), nullptr);
}
