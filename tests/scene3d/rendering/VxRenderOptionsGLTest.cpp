// The render passes' shortcuts keep the picture: frames drawn with every
// shortcut on and with none (VxRenderOptions::plain) agree, on a small scene
// of the benchmark's kind and on the sample game's garden.

#include "scene3d/rendering/VxRenderOptions.h"

#include "MeshSceneGLTest.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeColor.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxAttributeVector3D.h"
#include "engine/3d/PUParticleSystem3D.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "models/attributes/VxAttributeMesh.h"
#include "models/components/VxModelComponentAnimation3D.h"
#include "models/entities/VxModelCamera.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/entities/VxModelEntityGround.h"
#include "models/entities/VxModelLightSun.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxNavigationController.h"
#include "scene3d/VxScreenScene3D.h"
#include "support/PackedGameLoader.h"
#include "support/ScriptHostSupport.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"
#include "support/VxModelSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using engine::Color4F;
using engine::Vec3;

namespace {

constexpr int kWidth = 1136;
constexpr int kHeight = 640;

struct Picture {
    std::vector<unsigned char> rgb;
    unsigned drawCalls = 0; // in the last frame
};

// How two pictures differ: the largest difference of one colour channel, the
// pixels that differ at all and those that differ by more than `tolerance`.
// Hides the particle effects under the node: they move with the real time
// between frames, which two runs never share, and are drawn by their own
// commands, which the shortcuts leave alone.
void hideParticles(engine::Node* node)
{
    if (node == nullptr) {
        return;
    }
    if (dynamic_cast<engine::PUParticleSystem3D*>(node) != nullptr) {
        node->setVisible(false);
    }
    for (engine::Node* child : node->getChildren()) {
        hideParticles(child);
    }
}

struct Difference {
    int largest = 0;
    int pixels = 0;
    int beyond = 0;
};

Difference compare(const Picture& a, const Picture& b, int tolerance)
{
    Difference difference;
    for (std::size_t pixel = 0; pixel + 2 < a.rgb.size() && pixel + 2 < b.rgb.size(); pixel += 3) {
        int largest = 0;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            largest = std::max(largest, std::abs(a.rgb[pixel + channel] - b.rgb[pixel + channel]));
        }
        difference.largest = std::max(difference.largest, largest);
        difference.pixels += largest > 0 ? 1 : 0;
        difference.beyond += largest > tolerance ? 1 : 0;
    }
    return difference;
}

class VxRenderOptionsGLTest : public MeshSceneGLTest {
protected:
    void TearDown() override
    {
        VxRenderOptions::current() = VxRenderOptions();
        VxNavigationController::installInstance(nullptr);
        MeshSceneGLTest::TearDown();
    }

    // The window after the scene of the model has played `frames` frames
    // with the options; its shadows are switched off before the frame
    // `shadowsOffFrom` when that is one of them.
    Picture frameOf(const std::function<std::shared_ptr<VxModelScene>()>& model, const VxRenderOptions& options,
                    int frames, int shadowsOffFrom = -1)
    {
        VxRenderOptions::current() = options;
        VxNavigationController::installInstance(nullptr);
        VxNavigationController::getInstance()->openScene3D(model());
        EXPECT_NE(VxNavigationController::getInstance()->scene3D(), nullptr);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == shadowsOffFrom && VxNavigationController::getInstance()->scene3D() != nullptr) {
                VxNavigationController::getInstance()->scene3D()->setShadowsEnabled(false);
            }
            // As the player's loop does: what the frame let go of goes (the scene before this one too).
            engine::AutoreleasePool::getCurrent()->clear();
            hideParticles(VxNavigationController::getInstance()->scene3D());
            drawFrame();
        }
        Picture picture;
        picture.drawCalls = engine::Director::getInstance()->getRenderer()->getDrawnBatches();
        picture.rgb.resize(static_cast<std::size_t>(kWidth * kHeight * 3));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
        VxNavigationController::installInstance(nullptr);
        VxRenderOptions::current() = VxRenderOptions();
        return picture;
    }

    // Frames with all the shortcuts and with none agree: at most one pixel in
    // a thousand differs at all, and at most one in ten thousand by more than
    // kTolerance in a channel: where two surfaces meet at exactly the same
    // depth, drawing the nearer first may let the other one win the tie. On
    // Mesa's llvmpipe the garden is the same to the bit and the box scene,
    // whose boxes cut into each other, differs in 2 pixels. The picture is
    // not blank.
    // Returns the draw calls of the last frame with and without the shortcuts.
    // `without` and `with` (by default none and all) name the shortcuts
    // compared.
    std::pair<unsigned, unsigned> expectSameFrames(const std::function<std::shared_ptr<VxModelScene>()>& model,
                                                   int frames,
                                                   const VxRenderOptions& without = VxRenderOptions::plain(),
                                                   const VxRenderOptions& with = VxRenderOptions())
    {
        const Picture plain = frameOf(model, without, frames);
        const Picture fast = frameOf(model, with, frames);
        expectSamePictures(plain, fast);
        return {fast.drawCalls, plain.drawCalls};
    }

    void expectSamePictures(const Picture& plain, const Picture& fast)
    {
        const Difference difference = compare(plain, fast, kTolerance);
        EXPECT_LE(difference.pixels, kWidth * kHeight / 1000) << "largest difference " << difference.largest;
        EXPECT_LE(difference.beyond, kWidth * kHeight / 10000)
            << difference.pixels << " pixels differ, the largest difference " << difference.largest;
        std::set<std::uint32_t> colours;
        for (std::size_t pixel = 0; pixel + 2 < fast.rgb.size(); pixel += 3) {
            colours.insert(fast.rgb[pixel] << 16 | fast.rgb[pixel + 1] << 8 | fast.rgb[pixel + 2]);
        }
        EXPECT_GT(colours.size(), 20u);
    }

    // A box asset of the cube: lit unless `material` says otherwise.
    std::shared_ptr<VxModelComponentAnimation3D> boxLook(const std::shared_ptr<VxModel>& scene, const std::string& name,
                                                         const Vec3& position, const Vec3& rotation,
                                                         const Color4F& colour)
    {
        auto look = makeModel<VxModelComponentAnimation3D>(name + " look");
        attributeOf<VxAttributeStringList>(look, "Material")->setValue("kDefault", true);
        attributeOf<VxAttributeMesh>(look, "Mesh")->setValue(cube_, true);
        attributeOf<VxAttributeColor>(look, "Color")->value() = colour;
        attributeOf<VxAttributeBool>(look, "Enabled")->setValue(true, true);
        auto asset = makeModel<VxModelAsset>(name + " asset");
        asset->addChild(look, true);
        auto entity = makeModel<VxModelEntityAsset>(name);
        entity->setAsset(asset);
        entity->setPosition(position);
        entity->setRotation(rotation);
        scene->addChild(entity, true);
        return look;
    }

    // The benchmark's scene, small: a camera looking down at a ground entity
    // under a sun, and boxes at random turns, some beyond the camera's view
    // (one of them casting into it), with the other kinds of surface the
    // shortcuts must tell apart.
    std::shared_ptr<VxModelScene> boxScene()
    {
        auto scene = makeModel<VxModelScene>("Boxes");
        attributeOf<VxAttributeColor>(scene, "Background Color")->value() = Color4F(120, 170, 230, 255);
        auto camera = makeModel<VxModelCamera>("Camera");
        attributeOf<VxAttributeStringList>(camera, "Projection")->setValue("kPerspective", true);
        attributeOf<VxAttributeFloat>(camera, "Field Of View")->setValue(70.0f, true);
        camera->setPosition(Vec3(0, 8, 14));
        camera->setRotation(Vec3(-std::atan2(8.0f, 14.0f) * 180.0f / static_cast<float>(M_PI), 0, 0));
        scene->addChild(camera, true);
        auto sun = makeModel<VxModelLightSun>("Sun");
        sun->setRotation(Vec3(-60, 30, 0));
        attributeOf<VxAttributeColor>(sun, "Ambient Color")->value() = Color4F(90, 90, 90, 255);
        scene->addChild(sun, true);
        auto ground = makeModel<VxModelEntityGround>("Ground");
        attributeOf<VxAttributeStringList>(ground, "Ground Type")->setValue("kNoTexture", true);
        attributeOf<VxAttributeColor>(ground, "Color")->value() = Color4F(110, 160, 90, 255);
        attributeOf<VxAttributeFloat>(ground, "Width")->setValue(10.0f, true);
        attributeOf<VxAttributeFloat>(ground, "Length")->setValue(10.0f, true);
        scene->addChild(ground, true);

        const Color4F colours[4] = {{220, 60, 50, 255}, {60, 180, 80, 255}, {60, 100, 220, 255}, {230, 200, 50, 255}};
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spread(-7.0f, 7.0f);
        std::uniform_real_distribution<float> height(0.5f, 4.0f);
        std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
        std::vector<std::shared_ptr<VxModelComponentAnimation3D>> looks;
        for (int index = 0; index < 40; ++index) {
            const Vec3 position(spread(random), height(random), spread(random));
            const Vec3 rotation(angle(random), angle(random), angle(random));
            looks.push_back(boxLook(scene, "Box " + std::to_string(index), position, rotation, colours[index % 4]));
        }
        // Beyond the camera: behind it, and above it, the sun's light passing
        // the second one down onto the ground in view.
        boxLook(scene, "Behind", Vec3(0, 2, 30), Vec3(), colours[0]);
        boxLook(scene, "Overhead", Vec3(-3, 14, 12), Vec3(10, 20, 30), colours[1]);
        attributeOf<VxAttributeBool>(looks[0], "Alpha Test")->setValue(true, true);
        attributeOf<VxAttributeFloat>(looks[0], "Alpha Test Threshold")->setValue(0.5f, true);
        attributeOf<VxAttributeBool>(looks[1], "Cast Shadow")->setValue(false, true);
        attributeOf<VxAttributeBool>(looks[2], "2 Sided")->setValue(true, true);
        attributeOf<VxAttributeStringList>(looks[3], "Material")->setValue("kShadeless", true);
        attributeOf<VxAttributeBool>(looks[4], "Receive Shadow")->setValue(false, true);
        return scene;
    }

    // The largest difference of one colour channel between the frames (of 255).
    static constexpr int kTolerance = 2;
    std::shared_ptr<VxModelMesh> cube_;
};

} // namespace

TEST_F(VxRenderOptionsGLTest, FramesOfABenchmarkSceneAgreeWithAndWithoutTheShortcuts)
{
    cube_ = meshModel(700, testsupport::meshPackBytes(testsupport::cubePack(1.0f)));
    const auto [fast, plain] = expectSameFrames([this] { return boxScene(); }, 3);
    // The box behind the camera is not drawn, nor the ground into the shadow map.
    EXPECT_LT(fast, plain);
}

// Each shortcut of the fragments' side alone, on top of the others.
TEST_F(VxRenderOptionsGLTest, FramesOfABenchmarkSceneAgreeWithAndWithoutEachFragmentShortcut)
{
    cube_ = meshModel(700, testsupport::meshPackBytes(testsupport::cubePack(1.0f)));
    struct Case {
        const char* name;
        bool VxRenderOptions::*shortcut;
    };
    for (const Case& each :
         {Case{"programs for the number of lights", &VxRenderOptions::lightCountVariants},
          Case{"the ground's shadows off with the scene's", &VxRenderOptions::groundShadowsFollowScene}}) {
        SCOPED_TRACE(each.name);
        VxRenderOptions without;
        without.*each.shortcut = false;
        expectSameFrames([this] { return boxScene(); }, 3, without);
    }
}

// Shadows switched off show nothing in shadow, also in a scene whose sun's
// shadow camera was never fitted (off before its first frame): the frame
// agrees with one whose shadows went off after a frame with them.
TEST_F(VxRenderOptionsGLTest, ShadowsOffFromTheFirstFrameShowNothingInShadow)
{
    cube_ = meshModel(700, testsupport::meshPackBytes(testsupport::cubePack(1.0f)));
    VxRenderOptions groundReading;
    groundReading.groundShadowsFollowScene = false;
    const Picture offAfterOne = frameOf([this] { return boxScene(); }, groundReading, 3, 1);
    const Picture offFromStart = frameOf([this] { return boxScene(); }, VxRenderOptions(), 3, 0);
    expectSamePictures(offAfterOne, offFromStart);
}

TEST_F(VxRenderOptionsGLTest, FramesOfABenchmarkSceneAgreeWithEachMainThreadShortcutAlone)
{
    // Alone, the instanced draws use the general programs (not the variants) and the state cache
    // meets every program switch that the variants would spare.
    cube_ = meshModel(700, testsupport::meshPackBytes(testsupport::cubePack(1.0f)));
    const std::pair<const char*, bool VxRenderOptions::*> shortcuts[] = {
        {"state", &VxRenderOptions::stateCache},
        {"instancing", &VxRenderOptions::instancing},
        {"lights", &VxRenderOptions::lightsOnce},
    };
    for (const auto& [name, shortcut] : shortcuts) {
        SCOPED_TRACE(name);
        VxRenderOptions alone = VxRenderOptions::plain();
        alone.*shortcut = true;
        const auto [fast, plain] = expectSameFrames([this] { return boxScene(); }, 3, VxRenderOptions::plain(), alone);
        if (shortcut == &VxRenderOptions::instancing) {
            EXPECT_LT(fast, plain);
        }
    }
}

TEST_F(VxRenderOptionsGLTest, FramesOfTheSampleGardenAgreeWithAndWithoutTheShortcuts)
{
    // The sample game as play.sh packs it, its files beside its description.
    const std::filesystem::path sample = std::filesystem::path(testsupport::sourceDir()) / "games" / "sample";
    for (const auto& entry : std::filesystem::directory_iterator(sample)) {
        if (entry.path().filename() != "game.json") {
            std::filesystem::copy_file(entry.path(), folder.path() + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    ASSERT_TRUE(testsupport::packAndLoadGame(folder.path(), testsupport::readFile((sample / "game.json").string())));
    testsupport::startScriptHostQuietly();
    const auto garden = [] { return VxModelController::getInstance()->getModelAs<VxModelScene>(101); };
    ASSERT_NE(garden(), nullptr);
    expectSameFrames(garden, 20);
    testsupport::stopScriptHost();
    VxModelController::getInstance()->clearAllModels();
}
