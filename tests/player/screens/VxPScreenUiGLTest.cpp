/*
 * Renders an interface screen containing an entity proxy and reads back one pixel, to show that
 * the proxy is lit by the sun the screen brings along. The models form a chain from the screen
 * over proxy, entity and asset to a mesh component; creating the screen turns that chain into
 * nodes. The proxy's position is projected through the interface camera to find the pixel, which
 * is read once with the sun on and once with it off.
 */
#include "player/screens/VxPScreenUi.h"

#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/screens/VxModelScreen.h"
#include "scene3d/VxEntityLightCc.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "scene3d/rendering/MeshSceneGLTest.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class VxPScreenUiGLTest : public MeshSceneGLTest {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        MeshSceneGLTest::SetUp();
    }
    void TearDown() override
    {
        // The proxy functions are static and outlive the screen, so the ones registered by the
        // test are taken out again.
        VxPScreenUi::setEntityProxyRow({});
        MeshSceneGLTest::TearDown();
    }
};

} // namespace

TEST_F(VxPScreenUiGLTest, AnEntityProxyIsDrawnLitByTheScreensSun)
{
    // Must come before the screen's init, which needs the registered functions to make a node for
    // the proxy.
    VxEntityAssetCc::registerEntityProxies();
    auto component = makeModel<VxModelComponentAnimation3D>("Robot model");
    attributeOf<VxAttributeStringList>(component, "Material")->setValue("kDefault", true);
    attributeOf<VxAttributeMesh>(component, "Mesh")
        ->setValue(meshModel(500, testsupport::meshPackBytes(testsupport::quadPack())), true);
    attributeOf<VxAttributeVector3D>(component, "Scale")->setValue(engine::Vec3(2, 2, 2), true);
    attributeOf<VxAttributeBool>(component, "Enabled")->setValue(true, true);
    auto asset = makeModel<VxModelAsset>("Robot");
    asset->addChild(component, true);
    auto entity = makeModel<VxModelEntityAsset>("Robot entity");
    entity->setAsset(asset);
    auto proxy = makeModel<VxModelObjectEntityProxy>("Robot");
    proxy->positionAttribute()->setValue(engine::Vec2(320, 568), true);
    proxy->addChild(entity, true);
    auto model = makeModel<VxModelScreen>("Shop");
    model->addChild(proxy, true);

    auto* screen = new VxPScreenUi(model);
    screen->autorelease();
    ASSERT_TRUE(screen->init());
    // The camera entity is not added along with the screen, so the scene needs both. Adding the
    // screen also keeps it alive beyond its autorelease.
    scene->addChild(screen->uiCameraEntity());
    scene->addChild(screen);
    ASSERT_EQ(screen->findObjectsByName("Robot").size(), 1u);

    // The same point as the proxy's position above, so the projected pixel lies on the quad.
    const engine::Vec3 centre(320, 568, 0);
    engine::Vec2 pixel;
    screen->uiCamera()->project(engine::Size(1136, 640), &centre, &pixel);
    render();
    const engine::Color4B lit = readPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    EXPECT_GT(lit.r, 40);
    // Red and blue nearly equal means the light adds no tint. The limits leave room for small
    // differences between renderers.
    EXPECT_NEAR(lit.r, lit.b, 3);

    // Without the screen's sun the proxy stays dark.
    screen->sun()->light()->setVisible(false);
    render();
    // Compared with the first reading, not with black: red has to fall by more than 30 once the
    // sun is off.
    EXPECT_LT(readPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y)).r, lit.r - 30);
}
