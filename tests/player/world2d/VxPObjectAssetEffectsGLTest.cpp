/*
 * Builds particle, mirror, light, trail and flag objects from models, shows them in an OpenGL
 * window and checks their state, the renderer's batch count and pixels read back from the window.
 * The usual path is model, createAssetObject(), a place under the shared field node,
 * setGameField(), initPhysics() where a test needs it, update() and render(). Effect pictures and
 * shaders are looked up in a temporary folder, so a test writes them before it makes the object
 * that uses them. Mirrors also need a world screen that holds the field and lists the mirror.
 * Positions are pixels; 20 of them make one metre in the physics world.
 */
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributePoint.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/director/Director.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/RenderTexture.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "models/attributes/VxAttributeSprite.h"
#include "models/objects/VxModelObjectFlag.h"
#include "models/objects/VxModelObjectLight.h"
#include "models/objects/VxModelObjectMirror.h"
#include "models/objects/VxModelObjectParticles.h"
#include "models/objects/VxModelObjectParticlesEmitter.h"
#include "models/objects/VxModelObjectTrail.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelSprite.h"
#include "models/resources/VxModelSpriteContainer.h"
#include "models/screens/VxModelScreen.h"
#include "player/services/VxPSettingsController.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetLight.h"
#include "player/world2d/VxPObjectAssetMirror.h"
#include "player/world2d/VxPObjectAssetParticles.h"
#include "player/world2d/VxPObjectAssetStrip.h"
#include "player/world2d/VxPScreenScene.h"
#include "support/Scene2DGLTest.h"
#include "support/TestImages.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using engine::Color3B;
using engine::Color4B;
using engine::Color4F;
using engine::Node;
using engine::Vec2;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);

// Adds nothing to VxPScreenScene but a public constructor, so that a test can create a world
// screen from a bare screen model.
class WorldScreen : public VxPScreenScene {
public:
    explicit WorldScreen(const std::shared_ptr<VxModelScreen>& model) : VxPScreenScene(model) {}
};

// A world object that casts shadows, for bodies a test makes.
class Caster : public VxPObject {
public:
    Caster() : VxPObject(nullptr) {}
    bool castsShadow() const override { return true; }
};

// The asset objects drawn in an offscreen window, with the built-in effect
// files the test writes under <folder>/data.
class VxPObjectAssetEffectsGLTest : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a value that is already in the environment; the dummy driver
        // is just the default. It is set before the base SetUp so that it is in place before
        // anything can open an audio device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Scene2DGLTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // stop by itself; the steps below use the scene, which may not exist then.
        if (HasFatalFailure())
            return;
        // Settings are process-wide and would carry over from an earlier test. The general
        // settings are reset first because the gameplay settings are then reset from them.
        VxModelGeneralSettings::resetShared();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        VxPSettingsController::destroyInstance();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        // The temporary folder replaces the search paths for the length of a test, so an effect
        // picture or shader that the test did not write there is not picked up from an installed
        // data folder. TearDown() puts the saved paths back.
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
        // The folder name and the subfolder are joined without a separator, so folder.path() has
        // to end with a slash. create_directories() also makes the missing "data" parent.
        for (const char* sub : {"data/fx", "data/shaders", "data/images"})
            std::filesystem::create_directories(folder.path() + sub);
        field = Node::create();
        scene->addChild(field);
    }
    void TearDown() override
    {
        // Undoes SetUp() for the shared instances, which outlive the fixture: paths, models,
        // cached textures and settings. The base TearDown() comes last, so the textures are
        // dropped before the base fixture takes its own things down.
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        VxModelController::getInstance()->clearAllModels();
        engine::TextureCache::getInstance()->removeAllTextures();
        VxPSettingsController::destroyInstance();
        Scene2DGLTest::TearDown();
    }

    // A square picture of the colour as the one frame of a new container.
    std::shared_ptr<VxModelSpriteContainer> square(const std::string& name, int side, uint8_t r, uint8_t g, uint8_t b)
    {
        // The picture ends up in two places: as a PNG at the sprite's image path, and as a frame
        // in the shared frame cache under the sprite's frame name, covering the whole texture. The
        // container returned here is what a sprite attribute takes as its value.
        auto container = addNewModel<VxModelSpriteContainer>(name);
        auto sprite = addNewModel<VxModelSprite>(name + " frame");
        container->addChild(sprite, true);
        const std::string file =
            writePng(sprite->imagePath(), side, side, testsupport::solidPixels(side, side, r, g, b, 255));
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
        EXPECT_NE(texture, nullptr);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, side, side)), sprite->spriteFrameName());
        return container;
    }

    // An emitter model of `total` particles at most, giving off 10 per second; tests count on that
    // rate, for example 5 particles after 0.5 s. With `textured` false the texture attribute stays
    // unset, which makes the emitter unusable for a particle object.
    std::shared_ptr<VxModelObjectParticlesEmitter> emitter(float total, bool textured = true)
    {
        auto model = addNewModel<VxModelObjectParticlesEmitter>();
        static_cast<VxAttributeFloat*>(model->attribute("Total Particles"))->setValue(total, true);
        static_cast<VxAttributeFloat*>(model->attribute("Emission Rate"))->setValue(10.0f, true);
        if (textured)
            static_cast<VxAttributeSprite*>(model->attribute("Texture"))
                ->setValue(square("Spark", 4, 255, 255, 255), true);
        return model;
    }
    // The emitters become children of the particles model in the given order. An empty list is
    // allowed and gives an object without any particle system, handy where just the node matters.
    std::shared_ptr<VxModelObjectParticles>
    particlesModel(const std::vector<std::shared_ptr<VxModelObjectParticlesEmitter>>& emitters)
    {
        auto model = addNewModel<VxModelObjectParticles>();
        for (const auto& e : emitters)
            model->addChild(e, true);
        return model;
    }

    unsigned int drawnBatches() const { return engine::Director::getInstance()->getRenderer()->getDrawnBatches(); }

    std::vector<std::string> savedSearchPaths;
    Node* field = nullptr;
};

} // namespace

// Four emitters go in and two systems come out. The one without a texture and the one asking for
// 200000 particles are left out, while an unknown position type is no reason to drop an emitter:
// it falls back to FREE.
TEST_F(VxPObjectAssetEffectsGLTest, ParticleSystemsTakeTheirEmitterSettingsAndSkipUnusableEmitters)
{
    auto relative = emitter(50.0f);
    static_cast<VxAttributeString*>(relative->attribute("Position Type"))->setValue("kCCPositionTypeRelative", true);
    auto unknown = emitter(50.0f);
    static_cast<VxAttributeString*>(unknown->attribute("Position Type"))->setValue("kCCPositionTypeSomething", true);
    auto bare = emitter(50.0f, false);
    auto huge = emitter(200000.0f);
    auto model = particlesModel({relative, unknown, bare, huge});
    // The model itself keeps all four, so the smaller number below comes from the particle object
    // and not from the model.
    ASSERT_EQ(model->emitters().size(), 4u);

    // The capture covers the creation alone, so the message looked for must come from making the
    // systems, not from later calls.
    testing::internal::CaptureStderr();
    auto* object = static_cast<VxPObjectAssetParticles*>(createAssetObject(model));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(object, nullptr);
    EXPECT_NE(log.find("VxPObjectAssetParticles::createEmitter - unable to init emitter"), std::string::npos) << log;
    ASSERT_EQ(object->emitters().size(), 2u);
    const engine::ParticleSystemQuad* first = object->emitters().at(relative);
    EXPECT_EQ(first->getPositionType(), engine::ParticleSystem::PositionType::RELATIVE);
    EXPECT_EQ(object->emitters().at(unknown)->getPositionType(), engine::ParticleSystem::PositionType::FREE);
    EXPECT_EQ(first->getTotalParticles(), 50);
    EXPECT_EQ(first->getEmissionRate(), 10.0f);
    EXPECT_EQ(first->getDuration(), engine::ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(first->getParent(), object); // no game field
}

// With a game field the particle systems leave their object and become children of the field, so
// their depth has to be worked out from the nesting. The outer object sits at depth 5: an inner
// object with own depth 0 gets its system at 5 - 1 = 4, below the outer one, and with own depth 2
// the system is at 5.
TEST_F(VxPObjectAssetEffectsGLTest, OnTheGameFieldSystemsSitBelowOrAtTheObjectDepth)
{
    for (int ownZ : {0, 2}) {
        auto* object = static_cast<VxPObjectAssetParticles*>(createAssetObject(particlesModel({emitter(20.0f)})));
        Node* holder = Node::create();
        field->addChild(holder, 5);
        // A world object on the game field holds the particles.
        auto* outer = static_cast<VxPObjectAssetParticles*>(createAssetObject(particlesModel({})));
        field->addChild(outer, 5);
        outer->addChild(object, ownZ);
        object->setGameField(field);
        outer->setGameField(field);
        engine::ParticleSystemQuad* system = object->emitters().begin()->second;
        EXPECT_EQ(system->getParent(), field);
        // setGameField() raises the flag when the systems move to the field, and the next update()
        // clears it. The depth is therefore read after that update.
        EXPECT_TRUE(object->isReparented());
        object->update(0.1f);
        EXPECT_FALSE(object->isReparented());
        EXPECT_EQ(system->getLocalZOrder(), ownZ == 0 ? 4 : 5) << ownZ;
        holder->removeFromParent();
    }
}

TEST_F(VxPObjectAssetEffectsGLTest, HidingStopsEmissionKeepsLiveParticlesAndShowingRestoresIt)
{
    auto* object = static_cast<VxPObjectAssetParticles*>(createAssetObject(particlesModel({emitter(100.0f)})));
    field->addChild(object);
    object->setGameField(field);
    engine::ParticleSystemQuad* system = object->emitters().begin()->second;
    // A life of 10 s is far longer than the 1.5 s that pass here, so the particle count can change
    // through emission but not through particles running out.
    system->setLife(10.0f);
    // Ten steps of 0.1 s at 10 particles per second give about 10 particles; the check accepts 8
    // to leave room for rounding in the emission timer.
    for (int i = 0; i < 10; ++i)
        object->update(0.1f);
    const int live = system->getParticleCount();
    EXPECT_GE(live, 8);
    object->setVisible(false);
    EXPECT_EQ(system->getEmissionRate(), 0.0f);
    // The system is updated directly for 0.5 s. At the normal rate that would add 5 particles; at
    // rate 0 the count has to stay exactly as it was.
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), live);
    object->setVisible(true);
    EXPECT_EQ(system->getEmissionRate(), 10.0f);

    // Unlike hiding, stopping and resuming does not carry on where it was: resume() makes the
    // system active again with no particles left from before.
    object->stop();
    EXPECT_FALSE(system->isActive());
    object->resume();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
}

// Opacity runs from 0 to 1 here and multiplies the start and end colours as well as their
// variations. The samples mix colour channels with alpha, since additive particles would not fade
// if alpha alone were scaled. The expected values come from the model, so they hold for whatever
// default colours it has.
TEST_F(VxPObjectAssetEffectsGLTest, OpacityScalesAllFourColours)
{
    auto source = emitter(10.0f);
    auto* object = static_cast<VxPObjectAssetParticles*>(createAssetObject(particlesModel({source})));
    engine::ParticleSystemQuad* system = object->emitters().begin()->second;
    object->setOpacity(0.5f);
    const Color4F start = source->colorAt(0.0f);
    EXPECT_FLOAT_EQ(system->getStartColor().r, start.r * 0.5f);
    EXPECT_FLOAT_EQ(system->getStartColor().a, start.a * 0.5f);
    EXPECT_FLOAT_EQ(system->getEndColor().a, source->colorAt(1.0f).a * 0.5f);
    EXPECT_FLOAT_EQ(system->getStartColorVar().a, source->colorVariationAt(0.0f).a * 0.5f);
    EXPECT_FLOAT_EQ(system->getEndColorVar().g, source->colorVariationAt(1.0f).g * 0.5f);
}

TEST_F(VxPObjectAssetEffectsGLTest, WithoutAGameFieldTheObjectUndoesItsAncestorScale)
{
    struct Row {
        float ancestorX, ancestorY, scaleX, scaleY;
    };
    // The ancestor's scale, then the scale the object must take after one update. Twice the size
    // is undone by 1 / 2 = 0.5, and a mirrored axis of -2 by -0.5, so the sign is kept per axis.
    // Half the size expects 1.5, not the reciprocal 2, so a plain division does not meet this row.
    for (const Row& row : {Row{2, 2, 0.5f, 0.5f}, Row{0.5f, 0.5f, 1.5f, 1.5f}, Row{-2, 2, -0.5f, 0.5f}}) {
        Node* ancestor = Node::create();
        ancestor->setScaleX(row.ancestorX);
        ancestor->setScaleY(row.ancestorY);
        scene->addChild(ancestor);
        auto* object = static_cast<VxPObjectAssetParticles*>(createAssetObject(particlesModel({})));
        ancestor->addChild(object);
        object->update(0.016f);
        EXPECT_FLOAT_EQ(object->getScaleX(), row.scaleX) << row.ancestorX;
        EXPECT_FLOAT_EQ(object->getScaleY(), row.scaleY) << row.ancestorY;
        ancestor->removeFromParent();
    }
}

TEST_F(VxPObjectAssetEffectsGLTest, AdditiveParticlesLightABlackWindow)
{
    auto source = emitter(50.0f);
    static_cast<VxAttributeBool*>(source->attribute("Blend Additive"))->setValue(true, true);
    auto* object = static_cast<VxPObjectAssetParticles*>(createAssetObject(particlesModel({source})));
    object->setPosition(Vec2(500.0f, 300.0f));
    field->addChild(object);
    object->setGameField(field);
    engine::ParticleSystemQuad* system = object->emitters().begin()->second;
    // Equal start and end values keep size and colour constant over a particle's life, and zero
    // speed and position variance gather the particles at the object's position. The 30 pixel
    // squares then reach about 15 pixels from (500, 300), so the sample at 560 lies well outside
    // them.
    system->setStartSize(30.0f);
    system->setEndSize(30.0f);
    system->setSpeed(0.0f);
    system->setLife(10.0f);
    system->setPosVar(Vec2());
    system->setStartColor(Color4F(1, 0, 0, 1));
    system->setEndColor(Color4F(1, 0, 0, 1));
    // 0.5 s at 10 particles per second puts about 5 of them on top of each other. Added red stops
    // at 255, so the overlap still reads as plain red.
    object->update(0.5f);
    ASSERT_GT(system->getParticleCount(), 0);
    render();
    EXPECT_TRUE(pixelNear(500, 300, kRed, 10));
    EXPECT_TRUE(pixelNear(560, 300, kBlack));
}

TEST_F(VxPObjectAssetEffectsGLTest, AMirrorSizesItsTextureByItsScaleAndHidesDuringItsCapture)
{
    auto model = addNewModel<VxModelObjectMirror>();
    // An unscaled mirror covers 100 by 100 pixels, so the model's scale of (2, 0.5) has to give a
    // texture of 200 by 50.
    model->setScale(Vec2(2.0f, 0.5f));
    auto* mirror = static_cast<VxPObjectAssetMirror*>(createAssetObject(model));
    field->addChild(mirror);
    mirror->setGameField(field);
    // Between beginCapture() and endCapture() the mirror is invisible; otherwise it would draw
    // itself into the texture it is about to show. The two calls belong together, as the second
    // one brings the mirror back.
    mirror->beginCapture();
    ASSERT_NE(mirror->renderTexture(), nullptr);
    EXPECT_EQ(mirror->renderTexture()->getWidth(), 200);
    EXPECT_EQ(mirror->renderTexture()->getHeight(), 50);
    EXPECT_FALSE(mirror->isVisible());
    EXPECT_TRUE(mirror->renderTexture()->isCapturing());
    mirror->endCapture();
    EXPECT_TRUE(mirror->isVisible());
    EXPECT_FALSE(mirror->renderTexture()->isCapturing());
    // Without the shader file the sprite keeps the engine's program.
    EXPECT_EQ(mirror->shadeColorLocation(), -1);
}

// A world screen holds a mirror under a red box and a green box above it:
// after two frames the boxes appear upside down at the mirror's place.
class VxPObjectAssetMirrorGLTest : public VxPObjectAssetEffectsGLTest {
protected:
    // Builds the world of these tests and returns the mirror, which the field keeps alive. The
    // colour has channels from 0 to 255, so white is 255 in each. A shader file has to be written
    // before this call, because the mirror is created here.
    VxPObjectAssetMirror* worldWithMirror(const Color4F& colour)
    {
        auto* screen = new WorldScreen(addNewModel<VxModelScreen>());
        scene->addChild(screen);
        // The scene now holds its own reference, so the one from `new` is given back; the screen
        // then goes away together with the scene.
        screen->release();
        field->removeFromParent();
        screen->addChild(field);
        // The boxes belong to the world.
        for (engine::Sprite* box :
             {addBox(Color3B(255, 0, 0), 300.0f, 240.0f, 20.0f), addBox(Color3B(0, 255, 0), 300.0f, 270.0f, 20.0f)}) {
            // Taking a box off its parent drops the parent's reference, which may be the last one.
            // The extra reference carries the box over to the field, and depth -1 places it below
            // the mirror at depth 0.
            box->retain();
            box->removeFromParent();
            field->addChild(box, -1);
            box->release();
        }
        auto model = addNewModel<VxModelObjectMirror>();
        static_cast<VxAttributeColor*>(model->attribute("Color"))->value() = colour;
        auto* mirror = static_cast<VxPObjectAssetMirror*>(createAssetObject(model));
        mirror->setPosition(Vec2(300.0f, 150.0f));
        field->addChild(mirror);
        mirror->setGameField(field);
        // Being a child of the field is not enough: the screen captures for the mirrors in its own
        // list.
        screen->addMirror(mirror);
        return mirror;
    }
};

TEST_F(VxPObjectAssetMirrorGLTest, TheWorldScreenCapturesTheAreaAboveTheMirrorAndShowsItUpsideDown)
{
    worldWithMirror(Color4F(255, 255, 255, 255));
    // A blue box between them belongs to another layer of the scene, which
    // the mirror does not reflect.
    addBox(Color3B(0, 0, 255), 300.0f, 255.0f, 6.0f);
    render();
    render();
    // The mirror covers y from 100 to 200 and reflects the 100 pixels above it, so a point at y
    // shows up at 400 - y. Red at 240 appears at 160 and green at 270 at 130. The blue box at 255
    // would appear at 145, but it hangs on the scene and not on the world screen, so that spot
    // stays black. At 90 the mirror has ended.
    expectPixels({{300, 240, kRed},
                  {300, 270, kGreen},
                  {300, 255, Color4B(0, 0, 255, 255)},
                  {300, 160, kRed},
                  {300, 130, kGreen},
                  {300, 145, kBlack},
                  {300, 90, kBlack}});
}

TEST_F(VxPObjectAssetMirrorGLTest, AMirrorScaledToNothingCapturesNothingAndLeavesTheList)
{
    VxPObjectAssetMirror* mirror = worldWithMirror(Color4F(255, 255, 255, 255));
    // The scale is set on the model after the mirror was made and before the first frame. A width
    // of 0 leaves no area to capture, so no texture is created and the mirror is never left hidden
    // by a capture that began.
    mirror->getModel()->setScale(Vec2(0.0f, 1.0f));
    auto* screen = static_cast<VxPScreenScene*>(field->getParent());
    render();
    render();
    const unsigned int withMirror = engine::Director::getInstance()->getRenderer()->getDrawnBatches();
    EXPECT_EQ(mirror->renderTexture(), nullptr);
    EXPECT_TRUE(mirror->isVisible());
    screen->removeMirror(mirror);
    EXPECT_TRUE(screen->mirrors().empty());
    render();
    // The scene is not drawn a second time.
    EXPECT_EQ(engine::Director::getInstance()->getRenderer()->getDrawnBatches(), withMirror);
}

TEST_F(VxPObjectAssetMirrorGLTest, TheReflectionShaderTintsByTheMirrorColour)
{
    writeFile("data/shaders/WaterReflection.fsh", "in vec4 v_fragmentColor;\n"
                                                  "in vec2 v_texCoord;\n"
                                                  "uniform sampler2D CC_Texture0;\n"
                                                  "uniform vec4 u_shadeColor;\n"
                                                  "out vec4 fragColor;\n"
                                                  "void main()\n"
                                                  "{\n"
                                                  "    fragColor = texture(CC_Texture0, v_texCoord) * u_shadeColor;\n"
                                                  "}\n");
    // 127.5 / 255 is a factor of 0.5 for the red channel, so the reflected red becomes 127.5, read
    // back as 128. Green has factor 1 and stays full, and the real red box at 240 is not tinted.
    VxPObjectAssetMirror* mirror = worldWithMirror(Color4F(127.5f, 255, 255, 255));
    render();
    render();
    EXPECT_GE(mirror->shadeColorLocation(), 0);
    expectPixels({{300, 240, kRed}, {300, 160, Color4B(128, 0, 0, 255)}, {300, 130, kGreen}});
}

// The light stands at (25, 15) m and reaches 5 m, which is a square from (400, 200) to (600, 400)
// in pixels. The box spans x from 514 to 526, so (580, 300) is inside the square but behind the
// box, while (620, 300) is outside the square altogether.
TEST_F(VxPObjectAssetEffectsGLTest, ALightDrawsALitSquareWithAShadowBehindABox)
{
    writePng("data/fx/lightMap.png", 8, 8, testsupport::solidPixels(8, 8, 255, 255, 255, 255));
    b2World world(b2Vec2(0.0f, 0.0f));
    auto model = addNewModel<VxModelObjectLight>();
    static_cast<VxAttributeFloat*>(model->attribute("Radius"))->setValue(5.0f, true);
    static_cast<VxAttributeBool*>(model->attribute("Cast Shadow"))->setValue(true, true);
    static_cast<VxAttributeColor*>(model->attribute("Color"))->value() = Color4F(255, 255, 255, 255);
    auto* light = static_cast<VxPObjectAssetLight*>(createAssetObject(model));
    light->setPosition(Vec2(500.0f, 300.0f));
    field->addChild(light);
    light->setGameField(field);
    light->initPhysics(&world, 1, 0);

    // A box 1 m to the right of the light, 0.6 m wide.
    Caster caster;
    b2BodyDef definition;
    definition.position.Set(26.0f, 15.0f);
    b2PolygonShape shape;
    shape.SetAsBox(0.3f, 0.3f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    // The fixture carries the plain address of its world object, through which the light learns
    // whether the fixture casts a shadow. No reference is held, so the caster has to live as long
    // as the light is updated against this world.
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(&caster);
    world.CreateBody(&definition)->CreateFixture(&fixture);

    // Before the first update() the light has no fan and draws nothing, which gives the batch
    // count to compare with. Afterwards the light must cost exactly one more batch.
    render();
    const unsigned int dark = drawnBatches();
    light->update(0.016f);
    render();
    EXPECT_EQ(drawnBatches(), dark + 1u);
    // Lit around the centre and inside the square, dark in the box's shadow and outside.
    EXPECT_FALSE(pixelNear(460, 300, kBlack, 30));
    EXPECT_FALSE(pixelNear(500, 360, kBlack, 30));
    EXPECT_TRUE(pixelNear(580, 300, kBlack, 5));
    EXPECT_TRUE(pixelNear(620, 300, kBlack, 5));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VxPObjectAssetEffectsGLTest, WithoutALightMapTheFanShowsTheLightsColour)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    auto model = addNewModel<VxModelObjectLight>();
    static_cast<VxAttributeFloat*>(model->attribute("Radius"))->setValue(5.0f, true);
    static_cast<VxAttributeColor*>(model->attribute("Color"))->value() = Color4F(0, 255, 0, 255);
    auto* light = static_cast<VxPObjectAssetLight*>(createAssetObject(model));
    light->setPosition(Vec2(500.0f, 300.0f));
    field->addChild(light);
    light->setGameField(field);
    light->initPhysics(&world, 1, 0);
    light->update(0.016f);
    render();
    // The square of 200 × 200 pixels, in the light's colour; black beyond.
    expectPixels({{500, 300, kGreen}, {420, 220, kGreen}, {580, 380, kGreen}, {620, 300, kBlack}});
}

// Looks for GL errors when the five kinds share one scene, not for particular pixels. The effect
// pictures are written first so that light, trail and flag have a texture to load.
TEST_F(VxPObjectAssetEffectsGLTest, ASmallWorldWithEachAssetRendersWithoutGlErrors)
{
    for (const char* file : {"data/fx/lightMap.png", "data/fx/trailMap.png", "data/fx/flagMap.png"})
        writePng(file, 8, 8, testsupport::solidPixels(8, 8, 200, 200, 200, 255));
    b2World world(b2Vec2(0.0f, -10.0f));
    auto* screen = new WorldScreen(addNewModel<VxModelScreen>());
    scene->addChild(screen);
    screen->release();
    field->removeFromParent();
    screen->addChild(field);

    std::vector<VxPObjectAsset*> objects;
    auto light = addNewModel<VxModelObjectLight>();
    static_cast<VxAttributeFloat*>(light->attribute("Radius"))->setValue(4.0f, true);
    auto trail = addNewModel<VxModelObjectTrail>();
    auto flag = addNewModel<VxModelObjectFlag>();
    auto mirror = addNewModel<VxModelObjectMirror>();
    const std::shared_ptr<VxModelObject> models[] = {light, trail, flag, mirror, particlesModel({emitter(30.0f)})};
    // The objects stand 200 pixels apart at x = 150, 350, 550, 750 and 950, all within the
    // window's width of 1136.
    float x = 150.0f;
    for (const auto& model : models) {
        VxPObjectAsset* object = createAssetObject(model);
        ASSERT_NE(object, nullptr);
        object->setPosition(Vec2(x, 300.0f));
        x += 200.0f;
        field->addChild(object);
        object->setGameField(field);
        object->initPhysics(&world, 1, 0);
        if (auto* m = dynamic_cast<VxPObjectAssetMirror*>(object))
            screen->addMirror(m);
        objects.push_back(object);
    }
    for (int frame = 0; frame < 5; ++frame) {
        for (VxPObjectAsset* object : objects) {
            // Moving up 20 pixels per frame gives the trail a path to draw. After five frames the
            // objects are at y = 400, still inside the window.
            object->setPositionY(object->getPositionY() + 20.0f);
            object->update(1.0f / 60.0f);
        }
        render();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Four bytes per pixel for the whole window. The error flag is read once before and once after
    // the read-back, so a failure tells drawing and reading apart.
    std::vector<uint8_t> pixels(1136 * 640 * 4);
    glReadPixels(0, 0, 1136, 640, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const std::string picture = writePng("small-world.png", 1136, 640, pixels);
    EXPECT_GT(std::filesystem::file_size(picture), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(VxPObjectAssetEffectsGLTest, ATrailDrawsWhileAliveOnly)
{
    writePng("data/fx/trailMap.png", 8, 8, testsupport::solidPixels(8, 8, 255, 255, 255, 255));
    auto* trail = static_cast<VxPObjectAssetTrail*>(createAssetObject(addNewModel<VxModelObjectTrail>()));
    ASSERT_NE(trail->texture(), nullptr);
    trail->setPosition(Vec2(300.0f, 300.0f));
    field->addChild(trail);
    trail->setGameField(field);
    // The trail is set up without a physics world; moving the node between updates is enough to
    // build the strip.
    trail->initPhysics(nullptr, 1, 0);
    for (int i = 0; i < 5; ++i) {
        trail->setPositionX(trail->getPositionX() + 30.0f);
        trail->update(1.0f / 60.0f);
    }
    // The renderer counts the draws of one frame.
    render();
    const unsigned int alive = drawnBatches();
    trail->setState(VxPObject::kStateDying);
    render();
    // A live trail accounts for three batches, and they vanish in the dying state. No update()
    // runs between these frames, so the state alone switches the drawing, and going back to idle
    // shows the same strip again.
    EXPECT_EQ(drawnBatches(), alive - 3u);
    trail->setState(VxPObject::kStateIdle);
    render();
    EXPECT_EQ(drawnBatches(), alive);
}

TEST_F(VxPObjectAssetEffectsGLTest, AnAnimationRestartsAndStopsItsParticleChildren)
{
    // The particles are added to the animation's model before the animation is made, because its
    // constructor builds the child nodes and nodeAt(0) is asked for right afterwards. One second
    // without looping gives the animation an end to run past.
    auto model = std::static_pointer_cast<VxModelAnimation>(createVxModelAnimation());
    model->setDuration(1.0f);
    model->setLoop(false);
    model->addChild(particlesModel({emitter(20.0f)}), true);
    auto* animation = new VxPAnimationObject(model, nullptr, true);
    auto* particles = dynamic_cast<VxPObjectAssetParticles*>(animation->nodeAt(0));
    ASSERT_NE(particles, nullptr);
    engine::ParticleSystemQuad* system = particles->emitters().begin()->second;
    // About 5 particles have to be alive here, or the count of 0 after restart() would prove
    // nothing.
    system->update(0.5f);
    ASSERT_GT(system->getParticleCount(), 0);

    animation->stop();
    EXPECT_FALSE(system->isActive());
    animation->restart();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    // Pausing and resuming the animation leaves the particles alone.
    animation->pause();
    animation->resume();
    // The system still emits after pause() and resume(), starting from the 0 particles that
    // restart() left.
    system->update(0.5f);
    EXPECT_GT(system->getParticleCount(), 0);
    // Past its duration a non-looping animation stops them.
    animation->update(1.5f);
    EXPECT_FALSE(system->isActive());
    // The animation came from `new` and was given to no parent, so the test returns that reference
    // itself.
    animation->release();
}
