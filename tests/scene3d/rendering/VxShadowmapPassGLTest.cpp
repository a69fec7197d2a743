/*
 * Draws small shadow scenes through real OpenGL and judges the shadow pass by the pixels read
 * back, by GL state queries and by logged lines. The scene tests share one path: the fixture
 * builds models, the navigation controller opens them as a 3D scene, frames are drawn, and world
 * points are projected to pixels so that a shadowed spot can be compared with a lit one nearby.
 * Attributes are set on the models before the scene is opened, and the fixture's scene pointer is
 * usable only after that. The remaining tests work below the scene, on the depth target and the
 * renderer's command queue directly.
 */
#include "scene3d/rendering/VxShadowmapPass.h"

#include "MeshSceneGLTest.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/director/Director.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/Renderer.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelLightSun.h"
#include "models/objects/VxModelAsset.h"
#include "models/objects/VxModelObjectEntityProxy.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxNavigationController.h"
#include "player/screens/VxPScreenUi.h"
#include "scene3d/VxEntityLightCc.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/entities/VxEntityCameraCc.h"
#include "scene3d/entities/VxEntityLightSunCc.h"
#include "scene3d/rendering/VxFboPostEffectsPass.h"
#include "scene3d/rendering/VxForwardPass.h"
#include "scene3d/rendering/VxRenderOptions.h"
#include "scene3d/rendering/VxRenderTextureDepth.h"
#include "support/VxModelSupport.h"
#include "support/VxTestEntityKinds.h"

#include "behaviours/world3d/VxComponentAnimation3D.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using engine::Color4B;
using engine::Color4F;
using engine::Vec3;

namespace {

// Sums the three colour channels, 0 to 765, and leaves alpha out. The thresholds in the tests are
// on this scale: a tolerance of 12 is an average of 4 per channel.
int brightness(const Color4B& colour)
{
    return colour.r + colour.g + colour.b;
}

// Fixture that builds the shadow scenes and measures them. The order in which it adds entities
// matters: the receiver goes in first and the boxes follow in the order of the boxes array, and
// the tests index entities by that.
class VxShadowmapPassGLTest : public MeshSceneGLTest {
protected:
    void TearDown() override
    {
        VxNavigationController::installInstance(nullptr);
        // The options are global and one test replaces them, so they go back to the defaults here,
        // even when an assertion ended that test early.
        VxRenderOptions::current() = VxRenderOptions();
        MeshSceneGLTest::TearDown();
    }

    // An asset entity model under the scene at the position (node units),
    // with one 3D model component of the quad (-1 … 1) at the scale.
    std::shared_ptr<VxModelComponentAnimation3D> quadEntity(const std::shared_ptr<VxModel>& scene,
                                                            const std::string& name, const Vec3& position,
                                                            const Vec3& scale, const Color4F& colour)
    {
        auto component = makeModel<VxModelComponentAnimation3D>(name + " model");
        attributeOf<VxAttributeStringList>(component, "Material")->setValue("kDefault", true);
        // The id is raised before use, so the first mesh gets 301 and no two quads of a test share
        // an id, although they share the same bytes.
        attributeOf<VxAttributeMesh>(component, "Mesh")->setValue(meshModel(++meshId_, quad_), true);
        attributeOf<VxAttributeVector3D>(component, "Scale")->setValue(scale, true);
        attributeOf<VxAttributeColor>(component, "Color")->value() = colour;
        attributeOf<VxAttributeBool>(component, "Enabled")->setValue(true, true);
        auto asset = makeModel<VxModelAsset>(name + " asset");
        asset->addChild(component, true);
        auto entity = makeModel<VxModelEntityAsset>(name);
        entity->setAsset(asset);
        // Callers give positions in node units, 50 of which make one entity unit: a box at z 100
        // is placed at z 2.
        entity->setPosition(position * (1.0f / 50.0f));
        scene->addChild(entity, true);
        // The component is returned, not the entity, so that callers can still change its
        // attributes before the scene is opened.
        return component;
    }

    Color4B pixelAt(const Vec3& world) const
    {
        engine::Vec2 pixel;
        // Needs an opened scene with a main camera. The size has to match that of the drawn frame,
        // otherwise the projected point lands on another pixel.
        scene3D->mainCamera()->project(engine::Size(1136, 640), &world, &pixel);
        return readPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }

    // A white receiving quad that casts no shadow, seen from the camera and
    // lit at a slant by the sun.
    std::shared_ptr<VxModelScene> receiverScene(const std::string& name)
    {
        auto model = makeModel<VxModelScene>(name);
        auto camera = makeModel<VxModelCamera>("Camera");
        attributeOf<VxAttributeStringList>(camera, "Projection")->setValue("kPerspective", true);
        attributeOf<VxAttributeFloat>(camera, "Field Of View")->setValue(60.0f, true);
        camera->setPosition(Vec3(0, 0, 10));
        model->addChild(camera, true);
        auto sun = makeModel<VxModelLightSun>("Sun");
        sun->setRotation(Vec3(45, 0, 0));
        model->addChild(sun, true);
        // At scale 1 the quad is 100 node units wide, so this one covers 1200 by 800 around the
        // origin. That leaves room for the boxes' shadows as well as the lit spots sampled beside
        // them.
        auto receiver = quadEntity(model, "Receiver", Vec3(0, 0, 0), Vec3(12, 8, 1), Color4F(255, 255, 255, 255));
        attributeOf<VxAttributeBool>(receiver, "Cast Shadow")->setValue(false, true);
        return model;
    }

    // Boxes above a receiving quad, lit at a slant by the sun.
    void buildShadowScene()
    {
        std::shared_ptr<VxModelScene> model = receiverScene("Shadows");
        const Color4F red(255, 0, 0, 255);
        // Index for index the same as the positions in boxes. The three differ in one respect
        // each: a plain opaque caster, one with shadows switched off, and one that is blended at
        // about half opacity.
        boxModels = {
            quadEntity(model, "Casting", boxes[0], Vec3(1, 1, 1), red),
            quadEntity(model, "Not casting", boxes[1], Vec3(1, 1, 1), red),
            quadEntity(model, "Blended", boxes[2], Vec3(1, 1, 1), Color4F(255, 0, 0, 128)),
        };
        attributeOf<VxAttributeBool>(boxModels[1], "Cast Shadow")->setValue(false, true);
        attributeOf<VxAttributeBool>(boxModels[1], "Receive Shadow")->setValue(false, true);
        attributeOf<VxAttributeStringList>(boxModels[2], "Blending")->setValue("kAlphaNonPremultiplied", true);

        VxNavigationController::getInstance()->openScene3D(model);
        // Has to be fetched anew after each opening, since the controller then shows another
        // scene.
        scene3D = VxNavigationController::getInstance()->scene3D();
    }

    // Where the sun's ray through the box's centre meets the receiver.
    Vec3 shadowOf(const Vec3& box) const
    {
        const Vec3 direction = scene3D->sun()->light()->worldDirection();
        // Scales the direction so that its z part cancels the box's height, which ends the ray on
        // the receiver's plane at z 0. With a direction of (0, -0.6, -0.8) and a box at z 100 the
        // factor is 125, and the hit lies 75 below the box's centre. The sun must exist and shine
        // towards negative z.
        return box + direction * (box.z / -direction.z);
    }

    // Centres in node units, 100 in front of the receiver. They are 300 apart while each quad is
    // 100 wide, so neither the boxes nor their shadows overlap.
    const std::vector<Vec3> boxes = {Vec3(-300, -150, 100), Vec3(0, -150, 100), Vec3(300, -150, 100)};
    std::vector<std::shared_ptr<VxModelComponentAnimation3D>> boxModels;
    // Borrowed from the navigation controller; the fixture does not delete it.
    VxScreenScene3D* scene3D = nullptr;
    VxTestEntityKinds kinds_;
    const std::string quad_ = testsupport::meshPackBytes(testsupport::quadPack());
    std::uint32_t meshId_ = 300;
};

// Picks the asset entities out of the scene and keeps their order, so the camera and the sun do
// not shift the indices. In the scene of buildShadowScene, 0 is the receiver and 1 to 3 are the
// boxes.
std::vector<VxEntityAssetCc*> assetEntities(const VxScreenScene3D* scene)
{
    std::vector<VxEntityAssetCc*> found;
    for (VxEntityCc* entity : scene->entities()) {
        if (auto* asset = dynamic_cast<VxEntityAssetCc*>(entity)) {
            found.push_back(asset);
        }
    }
    return found;
}

} // namespace

TEST_F(VxShadowmapPassGLTest, OnlyOpaqueCastersDarkenTheReceiverByTheShadowIntensity)
{
    buildShadowScene();
    ASSERT_NE(scene3D, nullptr);
    ASSERT_NE(scene3D->shadowPass(), nullptr);
    // The shadow pass has to come first, because the pass after it shades with the depth map drawn
    // here.
    ASSERT_EQ(scene3D->renderPasses().size(), 2u);
    EXPECT_EQ(scene3D->renderPasses().front().get(), scene3D->shadowPass());
    drawFrame();
    ASSERT_EQ(assetEntities(scene3D).size(), 4u);
    ASSERT_NE(scene3D->mainCamera(), nullptr);
    drawFrame();

    // The scene sets no shadow intensity, so this number has to agree with the one in effect
    // without a setting. It predicts a ratio of 0.35, and with the tolerance 0.23 to 0.47 passes:
    // a lit sum of 600 allows 138 to 282 in the shadow.
    const float intensity = 0.65f;
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        SCOPED_TRACE(index);
        const Vec3 shadow = shadowOf(boxes[index]);
        const Color4B under = pixelAt(shadow);
        // The shadow is as large as its quad and reaches 50 from its centre, so a point 200 higher
        // is clear of it but still on the receiver.
        const Color4B lit = pixelAt(shadow + Vec3(0, 200, 0));
        // Without this floor a black frame would satisfy the near-equal comparison below, and the
        // ratio would divide by zero.
        ASSERT_GT(brightness(lit), 150);
        if (index == 0) {
            EXPECT_NEAR(brightness(under) / static_cast<float>(brightness(lit)), 1.0f - intensity, 0.12f);
        } else {
            EXPECT_NEAR(brightness(under), brightness(lit), 12);
        }
        // Every box is drawn (reddish) and visible again.
        const Color4B box = pixelAt(boxes[index]);
        EXPECT_GT(box.r, box.g + 40);
        // One is added to step over the receiver, which is entity 0.
        auto* component =
            dynamic_cast<VxComponentAnimation3D*>(assetEntities(scene3D)[index + 1]->modelComponents().front());
        ASSERT_NE(component, nullptr);
        EXPECT_TRUE(component->sprite()->isVisible());
    }

    // Shadows off through the scene: no model receives any, the depth map
    // no longer drawn into is blank, and nothing is shaded.
    auto receiving = [this] {
        std::vector<float> values;
        for (VxEntityAssetCc* entity : assetEntities(scene3D)) {
            auto* component = dynamic_cast<VxComponentAnimation3D*>(entity->modelComponents().front());
            const std::vector<float> value = uniformValue(component->programState(), "receiveShadows");
            // A model without the uniform yields -1, so it fails the comparison instead of passing
            // for one that receives no shadows.
            values.push_back(value.empty() ? -1.0f : value.front());
        }
        return values;
    };
    scene3D->setShadowsEnabled(false);
    EXPECT_FALSE(scene3D->shadowsEnabled());
    // Read before the next frame is drawn, so the switch has to reach the materials at once.
    EXPECT_EQ(receiving(), (std::vector<float>{0, 0, 0, 0}));
    drawFrame();
    for (const Vec3& box : boxes) {
        const Vec3 shadow = shadowOf(box);
        EXPECT_NEAR(brightness(pixelAt(shadow)), brightness(pixelAt(shadow + Vec3(0, 200, 0))), 12);
    }
    // On again: each model's own setting comes back.
    scene3D->setShadowsEnabled(true);
    // The 0 belongs to the second box, whose own Receive Shadow attribute was turned off when the
    // scene was built.
    EXPECT_EQ(receiving(), (std::vector<float>{1, 1, 0, 1}));
}

// A caster whose fragments are discarded (alpha tested with a texture with a
// hole) keeps its own material in the shadow map, so its shadow has the hole:
// with the passes' shortcuts (depth-only casters) and without.
TEST_F(VxShadowmapPassGLTest, AnAlphaTestedCastersShadowShowsTheHolesOfItsTexture)
{
    // 8 x 8 texels: a ring two texels wide around a transparent middle.
    std::vector<uint8_t> ring;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The hole takes texels 2 to 5 in both directions, 4 of 8, which is the middle half of
            // the quad. The hole's colour stays white and only its alpha is 0, so nothing but the
            // alpha test can open it.
            const bool hole = x >= 2 && x < 6 && y >= 2 && y < 6;
            ring.insert(ring.end(), {255, 255, 255, static_cast<uint8_t>(hole ? 0 : 255)});
        }
    }
    auto frame = makeModel<VxModelSprite>("Ring frame");
    frame->setId(4242);
    ASSERT_TRUE(engine::FileUtils::createDirectories(folder.path() + "data/images"));
    writePng(frame->imagePath(), 8, 8, ring);
    auto texture = makeModel<VxModelSpriteContainer>("Ring");
    texture->addChild(frame, true);
    attributeOf<VxAttributeBool>(texture, "Has Alpha")->setValue(true, true);

    struct Case {
        const char* what;
        VxRenderOptions options;
    };
    const Case cases[] = {
        {"with the shortcuts", VxRenderOptions()},
        {"without the shortcuts", VxRenderOptions::plain()},
    };
    const Vec3 caster = boxes[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the scene is built and opened, so that all of this case runs under the same
        // options.
        VxRenderOptions::current() = c.options;
        std::shared_ptr<VxModelScene> model = receiverScene("Holes");
        auto ringed = quadEntity(model, "Ringed", caster, Vec3(1, 1, 1), Color4F(255, 0, 0, 255));
        attributeOf<VxAttributeSprite>(ringed, "Texture")->setValue(texture, true);
        attributeOf<VxAttributeBool>(ringed, "Alpha Test")->setValue(true, true);
        // Lies between the two alphas in the texture, 0 and 1, so a fragment's fate does not hang
        // on rounding.
        attributeOf<VxAttributeFloat>(ringed, "Alpha Test Threshold")->setValue(0.5f, true);
        VxNavigationController::getInstance()->openScene3D(model);
        scene3D = VxNavigationController::getInstance()->scene3D();
        ASSERT_NE(scene3D, nullptr);
        drawFrame();
        drawFrame();

        // The quad spans 100 node units: the hole the middle 50, the ring the rest.
        const Color4B lit = pixelAt(shadowOf(caster) + Vec3(0, 200, 0));
        ASSERT_GT(brightness(lit), 150);
        EXPECT_NEAR(brightness(pixelAt(shadowOf(caster))), brightness(lit), 12);
        // The ring runs from 25 to 50 node units off the centre, so 37.5 is the middle of its
        // band. The offsets keep the caster's z, which moves each shadow point by the same amount.
        // With an intensity of 0.65 a lit sum of 400 falls to 140, well under the limit of 250.
        for (const Vec3& offset : {Vec3(37.5f, 0, 0), Vec3(0, 37.5f, 0), Vec3(0, -37.5f, 0)}) {
            EXPECT_LT(brightness(pixelAt(shadowOf(caster + offset))), brightness(lit) - 150)
                << offset.x << ", " << offset.y;
        }
        VxNavigationController::installInstance(nullptr);
    }
}

// Repeats opening, drawing and replacing a scene to exercise the lifetimes of passes, entities and
// proxies. Apart from the check on the created node, it passes by running to its end.
TEST_F(VxShadowmapPassGLTest, ScenesWithShadowsAndProxiesComeAndGo)
{
    VxEntityAssetCc::registerEntityProxies();
    for (int round = 0; round < 20; ++round) {
        buildShadowScene();
        drawFrame();
        // A proxy of one of the scene's assets, added to the scene and removed again.
        auto proxy = makeModel<VxModelObjectEntityProxy>("Proxy");
        auto entity = makeModel<VxModelEntityAsset>("Proxy entity");
        // The component's parent is the asset made in quadEntity, so the proxy shares its asset
        // with an entity that is live in the same scene.
        entity->setAsset(boxModels[0]->parents().front());
        proxy->addChild(entity, true);
        engine::Node* node = VxPScreenUi::entityProxyRow().create(proxy);
        ASSERT_NE(node, nullptr);
        scene3D->addChild(node);
        drawFrame();
        // Taken out before the next round opens another scene in place of this one.
        node->removeFromParent();
    }
    // The row is static and would outlive the test, so it is emptied again.
    VxPScreenUi::setEntityProxyRow({});
}

TEST_F(VxShadowmapPassGLTest, ARemovedSunTakesItsShadowPassAndARemovedCameraLeavesNoneBehind)
{
    buildShadowScene();
    ASSERT_NE(scene3D, nullptr);
    drawFrame();
    ASSERT_NE(scene3D->shadowPass(), nullptr);

    // The shadow pass draws through the sun's shadow camera: once the sun is
    // gone, the pass no longer reaches that camera, the shadows are gone and
    // frames go on drawing.
    const Vec3 shadow = shadowOf(boxes[0]);
    // Proves that there is a shadow to lose, otherwise the comparison after the removal would pass
    // without showing anything.
    ASSERT_LT(brightness(pixelAt(shadow)), brightness(pixelAt(shadow + Vec3(0, 200, 0))) - 40);
    scene3D->removeEntity(scene3D->sun(), true);
    drawFrame();
    EXPECT_EQ(scene3D->sun(), nullptr);
    // The pass stays in the scene without its sun; what it must give up is the pointer to the
    // light's camera.
    ASSERT_NE(scene3D->shadowPass(), nullptr);
    EXPECT_EQ(scene3D->shadowPass()->lightCamera(), nullptr);
    drawFrame();
    EXPECT_NEAR(brightness(pixelAt(shadow)), brightness(pixelAt(shadow + Vec3(0, 200, 0))), 12);

    // The camera goes last because pixelAt projects through it, so no pixel can be measured from
    // here on.
    scene3D->removeEntity(scene3D->camera(), true);
    drawFrame();
    EXPECT_EQ(scene3D->camera(), nullptr);
    drawFrame();
}

// Records the framebuffer, viewport and matrices, draws one command into the depth target, and
// compares the state afterwards. The command's callback observes what holds while the target is in
// use.
TEST_F(VxShadowmapPassGLTest, TheDepthTargetRestoresTheFramesStateAndBindsItsTextureOnlyAfterwards)
{
    std::unique_ptr<VxRenderTextureDepth> target(VxRenderTextureDepth::create(64, 64));
    ASSERT_NE(target, nullptr);
    glBindTexture(GL_TEXTURE_2D, target->depthTexture());
    GLint compare = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &compare);
    glBindTexture(GL_TEXTURE_2D, 0);
    // With the comparison mode on, the texture unit returns the result of a depth comparison; with
    // GL_NONE the shader reads the stored depth and compares for itself.
    EXPECT_EQ(compare, usePcfShadows() ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);

    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    // Neither matrix is the identity, so a target that merely reset the stacks would be caught.
    const engine::Mat4 projection = engine::Mat4::createTranslation(Vec3(1, 2, 3));
    const engine::Mat4 modelView = engine::Mat4::createScale(Vec3(2, 2, 2));
    director->loadMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    director->loadMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, modelView);
    engine::Camera::restoreDefaultViewport();
    GLint framebuffer = -1;
    GLint viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);

    engine::GLProgramState* material = createMaterial(kMaterialDefault, false, false);
    ASSERT_NE(material, nullptr);
    const engine::GLProgram::Uniform* sampler = material->getGLProgram()->getUniform("shadowMapTexture");
    ASSERT_NE(sampler, nullptr);
    auto boundOnUnit4 = [] {
        glActiveTexture(GL_TEXTURE4);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        // Leaves unit 0 active, so the query does not redirect later texture bindings to unit 4.
        glActiveTexture(GL_TEXTURE0);
        return bound;
    };

    // Starts at -1 because 0 is the expected answer; a callback that did not run would otherwise
    // go unnoticed.
    GLint during = -1;
    engine::Mat4 projectionDuring;
    // The renderer is handed a pointer to this command and the callback captures locals by
    // reference, so all of them must live until render() has returned.
    engine::CustomCommand draw;
    draw.init(0.0f);
    draw.set3D(true);
    // Has to be opaque and 3D, the kind of command the depth pass accepts.
    draw.setTransparent(false);
    draw.func = [&] {
        material->getGLProgram()->use();
        // Sampling a texture while drawing into it is undefined in OpenGL, so in use the target
        // must leave unit 4 empty instead of binding its own depth map.
        target->bindShadowMapUniform(material->getGLProgram(), sampler);
        during = boundOnUnit4();
        projectionDuring = director->getMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    };
    const engine::Mat4 lightViewProjection = engine::Mat4::createScale(Vec3(0.5f, 0.5f, 0.5f));
    target->setViewProjection(lightViewProjection);
    target->begin();
    renderer->addCommand(&draw);
    target->end();
    // The callback runs here, not at addCommand(), so the target's state has to take effect in
    // queue order around it.
    renderer->render();

    EXPECT_EQ(during, 0);
    EXPECT_EQ(projectionDuring, lightViewProjection);
    EXPECT_FALSE(target->isInUse());
    GLint after[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, after);
    EXPECT_EQ(after[0], framebuffer);
    glGetIntegerv(GL_VIEWPORT, after);
    EXPECT_EQ(std::vector<GLint>(after, after + 4), std::vector<GLint>(viewport, viewport + 4));
    EXPECT_EQ(director->getMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), projection);
    EXPECT_EQ(director->getMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), modelView);
    // Clearing the map leaves the depth write mask and clear depth as found.
    glDepthMask(GL_FALSE);
    // Both values differ from OpenGL's defaults of GL_TRUE and 1, so restoring defaults is not
    // enough to pass. The mask matters for the clear itself too, since glClear leaves depth
    // untouched while depth writes are off.
    glClearDepth(0.25);
    target->clearDepthMap();
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);
    GLfloat clearDepth = 0.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_FLOAT_EQ(clearDepth, 0.25f);
    // Puts the defaults back so that later drawing can write and clear depth normally.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);

    // Afterwards a material finds the depth map on unit 4 and its sampler names that unit.
    material->getGLProgram()->use();
    target->bindShadowMapUniform(material->getGLProgram(), sampler);
    EXPECT_EQ(boundOnUnit4(), static_cast<GLint>(target->depthTexture()));
    GLint unit = -1;
    glGetUniformiv(material->getGLProgram()->getProgram(), sampler->location, &unit);
    // A sampler uniform holds the index of the texture unit, not the name of the texture bound
    // there.
    EXPECT_EQ(unit, 4);
}

// Asks each pass for its hash through the base class, then compares the three static hashes
// pairwise, since two equal ones would make a lookup by hash ambiguous.
TEST_F(VxShadowmapPassGLTest, EachPassAnswersItsOwnClassHashByWhichTheSceneFindsTheShadowPass)
{
    buildShadowScene();
    ASSERT_NE(scene3D, nullptr);
    ASSERT_EQ(scene3D->renderPasses().size(), 2u);
    const VxBaseRenderPass& shadow = *scene3D->renderPasses()[0];
    const VxBaseRenderPass& forward = *scene3D->renderPasses()[1];
    EXPECT_EQ(shadow.typeHash(), VxShadowmapPass::staticTypeHash());
    EXPECT_EQ(forward.typeHash(), VxForwardPass::staticTypeHash());
    EXPECT_NE(VxShadowmapPass::staticTypeHash(), VxForwardPass::staticTypeHash());
    EXPECT_NE(VxShadowmapPass::staticTypeHash(), VxFboPostEffectsPass::staticTypeHash());
    EXPECT_NE(VxForwardPass::staticTypeHash(), VxFboPostEffectsPass::staticTypeHash());
}

TEST_F(VxShadowmapPassGLTest, ADepthTargetOpenGLRefusesIsLoggedWithItsErrorAndTheFramebuffersStatus)
{
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    std::unique_ptr<VxRenderTextureDepth> target;
    // Twice the largest supported width makes OpenGL reject the texture, which leaves the
    // framebuffer without a usable depth attachment. One failure therefore has to produce two log
    // lines and a null target.
    const std::vector<std::string> lines =
        capturing([&] { target.reset(VxRenderTextureDepth::create(largest * 2, 16)); });
    EXPECT_EQ(target, nullptr);
    // Matched as a whole line, with the code in decimal: GL_INVALID_VALUE appears as 1281.
    const std::string error = "[RenderTextureDepth]: OpenGLError: " + std::to_string(GL_INVALID_VALUE) + "\n";
    EXPECT_NE(std::find(lines.begin(), lines.end(), error), lines.end()) << testing::PrintToString(lines);
    const std::string incomplete = "[RenderTextureDepth]: frame buffer incomplete: ";
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.compare(0, incomplete.size(), incomplete) == 0;
    });
    ASSERT_NE(found, lines.end()) << testing::PrintToString(lines);
    // The status differs between drivers, so the number after the prefix is only required to be
    // something other than complete.
    EXPECT_NE(std::stoi(found->substr(incomplete.size())), GL_FRAMEBUFFER_COMPLETE);
    // OpenGL can hold several error flags and returns one per call. One left over could be
    // reported by the next create(), which is expected to log a single line.
    while (glGetError() != GL_NO_ERROR) {
    }

    // A target OpenGL takes logs only its size.
    EXPECT_EQ(capturing([&] { target.reset(VxRenderTextureDepth::create(64, 64)); }),
              std::vector<std::string>{"init depth texture: 64 64\n"});
    EXPECT_NE(target, nullptr);
}

// Each rejected case departs from the accepted one in a single property, so a failure points at
// the condition that went wrong.
TEST_F(VxShadowmapPassGLTest, TheDepthPassQueuesOnlyOpaque3DCommands)
{
    struct Case {
        const char* label;
        bool is3D;
        bool transparent;
        float globalZ;
        bool runs;
    };
    const Case cases[] = {
        {"opaque 3D", true, false, 0, true},   {"transparent 3D", true, true, 0, false},
        {"2D", false, false, 0, false},        {"3D in front", true, false, 1, false},
        {"3D behind", true, false, -1, false},
    };
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    std::vector<std::string> ran;
    // Sized up front because the renderer keeps pointers to the elements until render(), and a
    // growing vector would move them.
    std::vector<engine::CustomCommand> commands(std::size(cases));
    renderer->setOpaque3DOnly(true);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        commands[index].init(c.globalZ);
        commands[index].set3D(c.is3D);
        commands[index].setTransparent(c.transparent);
        commands[index].func = [&ran, &c] { ran.push_back(c.label); };
        renderer->addCommand(&commands[index]);
    }
    // Switched off before rendering, which shows that the filter acts when a command is added and
    // not when the queue is run.
    renderer->setOpaque3DOnly(false);
    renderer->render();
    EXPECT_EQ(ran, std::vector<std::string>{"opaque 3D"});
}
