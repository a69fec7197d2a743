// The particle component, with an effect its entity shows or one the engine
// cannot make, and the post-effects component driving the running scene's
// post-effects pass.

#include "behaviours/world3d/VxComponentParticles.h"
#include "behaviours/world3d/VxComponentPostEffects.h"
#include "components/VxComponentFactory.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/3d/PUParticleSystem3D.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "models/components/VxModelComponentParticles.h"
#include "models/components/VxModelComponentPostEffects.h"
#include "models/components/VxModelComponentSimpleEffects.h"
#include "models/components/VxModelComponentTimer.h"
#include "models/entities/VxModelEntityAsset.h"
#include "models/objects/VxModelAsset.h"
#include "models/screens/VxModelScene.h"
#include "player/screens/VxNavigationController.h"
#include "scene3d/VxScreenScene3D.h"
#include "scene3d/entities/VxEntityAssetCc.h"
#include "scene3d/rendering/MeshSceneGLTest.h"
#include "scene3d/rendering/VxBaseFboEffect.h"
#include "scene3d/rendering/VxFboPostEffectsPass.h"
#include "support/VxModelSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the particle and post-effects components against a real GL context and judges them by
// pixels read back or by the pass's enabled flags. The particle tests build an entity whose asset
// holds the component, then advance the scheduler with simulate and count red pixels near a world
// point. The post-effects test needs a running scene, which it opens through the shared navigation
// controller, and a pass that sceneWithPass adds to it. effects_ refers to the model from the
// latest postEffects call, so signals meant for an earlier component must be sent before the next
// call.
class VxComponentEffectsGLTest : public MeshSceneGLTest {
protected:
    void TearDown() override
    {
        // The controller is shared by the whole process, so it is removed here, before the base
        // class takes down what its scene may still use.
        VxNavigationController::installInstance(nullptr);
        MeshSceneGLTest::TearDown();
    }

    // A post-effects component of a model with one simple-effects child.
    std::unique_ptr<VxComponent> postEffects(bool enabled)
    {
        effects_ = makeModel<VxModelComponentPostEffects>("Effects");
        attributeOf<VxAttributeBool>(effects_, "Enabled")->setValue(enabled, true);
        auto simple = makeModel<VxModelComponentSimpleEffects>("Sharpen");
        attributeOf<VxAttributeStringList>(simple, "Kernel Effect")->setValue("kSharpen", true);
        effects_->addChild(simple, true);
        // createComponent returns a raw pointer that no entity holds here, so the caller's
        // unique_ptr owns the component.
        return std::unique_ptr<VxComponent>(createComponent(effects_));
    }

    // The running scene with a post-effects pass put in its list.
    VxFboPostEffectsPass* sceneWithPass()
    {
        VxNavigationController* controller = VxNavigationController::getInstance();
        controller->open(makeModel<VxModelScene>("Level"));
        VxScreenScene3D* scene = controller->scene3D();
        if (scene == nullptr) {
            return nullptr;
        }
        auto pass = std::make_unique<VxFboPostEffectsPass>(scene);
        // The raw pointer is taken before the move, because the scene owns the pass from the next
        // line on. It stays valid only as long as the scene keeps the pass.
        VxFboPostEffectsPass* kept = pass.get();
        scene->addRenderPass(std::move(pass));
        return kept;
    }

    // One flag for each effect, in the pass's own order, so a comparison also fixes which effect
    // is on and how many there are.
    static std::vector<bool> enabledFlags(const VxFboPostEffectsPass* pass)
    {
        std::vector<bool> flags;
        for (const auto& effect : pass->effects()) {
            flags.push_back(effect->isEnabled());
        }
        return flags;
    }

    // Pixels of a strong red within `radius` pixels of where the point shows.
    int redPixelsAround(const engine::Vec3& world, int radius)
    {
        render();
        engine::Vec2 centre;
        camera->project(engine::Size(1136, 640), &world, &centre);
        // The lower corner is held at 0, so a point close to the left or bottom edge moves the
        // square inwards instead of reading at negative coordinates.
        const int x0 = std::max(0, static_cast<int>(centre.x) - radius);
        const int y0 = std::max(0, static_cast<int>(centre.y) - radius);
        const int side = 2 * radius;
        // Four bytes a pixel: radius 120 gives a side of 240 and 230400 bytes. The pack alignment
        // of 1 keeps rows free of padding, so the read fills exactly this much.
        std::vector<unsigned char> rgba(static_cast<std::size_t>(side * side * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int count = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            // The margins allow for blending and rounding, while white, grey and the other pure
            // colours fail on at least one channel.
            count += rgba[i] > 200 && rgba[i + 1] < 60 && rgba[i + 2] < 60 ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<VxModelComponentPostEffects> effects_;
};

// Advances every scheduled update by the simulated time, in steps of 0.1 s.
void simulate(float seconds)
{
    // Adding up 0.1 as a float drifts, and the small margin keeps that from causing an extra step:
    // 0.5 s gives steps at 0, 0.1, 0.2, 0.3 and 0.4, five in all.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
        engine::Director::getInstance()->getScheduler()->update(0.1f);
    }
}

} // namespace

// No effect file is written, so making the system fails. The test expects one log line naming the
// file looked for, and a component that still takes signals without a system behind it.
TEST_F(VxComponentEffectsGLTest, AParticleEffectThatCannotBeMadeLeavesTheEntityAlone)
{
    auto particles = makeModel<VxModelComponentParticles>("Sparks");
    auto asset = makeModel<VxModelAsset>("Torch");
    asset->addChild(particles, true);
    auto model = makeModel<VxModelEntityAsset>("Torch 1");
    model->setAsset(asset);
    VxEntityAssetCc* entity = nullptr;
    std::vector<std::string> lines;
    for (const std::string& line : capturing([&] { entity = new VxEntityAssetCc(model, nullptr); })) {
        if (line.find("particle") != std::string::npos) {
            lines.push_back(line);
        }
    }
    // Exactly one line: the failure is reported once, not again by each layer it passes through.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("data/effects/VxModelComponentParticles_ID" + std::to_string(particles->id()) + ".pu"),
              std::string::npos)
        << lines[0];
    VxComponentParticles* found = nullptr;
    for (VxComponent* component : entity->components()) {
        // Keeps the first match, so later components of the list cannot replace it.
        found = found != nullptr ? found : dynamic_cast<VxComponentParticles*>(component);
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->particleSystem(), nullptr);
    const std::size_t children = entity->getChildrenCount();
    found->receiveBool(nullptr, particles->attribute("Enabled"), true);
    found->receiveBool(nullptr, particles->attribute("Enabled"), false);
    EXPECT_EQ(entity->getChildrenCount(), children);
    // The enabled state follows the last signal even when there is no system to stop.
    EXPECT_FALSE(found->isEnabled());
    entity->release();
}

TEST_F(VxComponentEffectsGLTest, AParticleEffectShowsAroundItsEntityAndEnabledStopsAndStartsIt)
{
    auto particles = makeModel<VxModelComponentParticles>("Sparks");
    // The effect file is written into this folder before the entity is made, since the component
    // loads it during the entity's construction.
    ASSERT_TRUE(engine::FileUtils::createDirectories(folder.path() + "data/effects"));
    // Red points rising slowly from the entity for 0.4 s each, drawn with the red material.
    writeFile(particles->effectFilePath(), "system sparks\n{\n    technique\n    {\n        material Red\n"
                                           "        renderer Billboard { billboard_type point }\n"
                                           "        emitter Point\n        {\n            emission_rate 30\n"
                                           "            time_to_live 0.4\n            velocity 0.01\n"
                                           "            all_particle_dimensions 0.02\n            colour 1 0 0 1\n"
                                           "        }\n    }\n}\n");
    writeFile("data/pu_example.material", "material Red\n{\n    technique\n    {\n        pass\n        {\n"
                                          "            lighting off\n            scene_blend alpha_blend\n"
                                          "            depth_write off\n        }\n    }\n}\n");
    auto asset = makeModel<VxModelAsset>("Torch");
    asset->addChild(particles, true);
    auto model = makeModel<VxModelEntityAsset>("Torch 1");
    model->setAsset(asset);
    VxEntityAssetCc* entity = nullptr;
    for (const std::string& line : capturing([&] { entity = new VxEntityAssetCc(model, nullptr); })) {
        // A line from the particle system here would mean that the script or material above did
        // not load as written.
        EXPECT_EQ(line.find("[PUParticleSystem3D]"), std::string::npos) << line;
    }
    const engine::Vec3 place(1, 0, -10);
    entity->setPosition3D(place);
    scene->addChild(entity);
    // The scene holds its own reference after addChild, so the one from new is given up and the
    // entity lives as long as the scene keeps it.
    entity->release();
    // The true passes the mask on to the children, so this comes after construction, when the
    // particle system already exists.
    entity->setCameraMask(2, true);
    VxComponentParticles* component = nullptr;
    for (VxComponent* c : entity->components()) {
        component = component != nullptr ? component : dynamic_cast<VxComponentParticles*>(c);
    }
    ASSERT_NE(component, nullptr);
    ASSERT_NE(component->particleSystem(), nullptr);
    // The script's sizes are in model units and the scene's in engine units, 50 to 1.
    EXPECT_EQ(component->particleSystem()->getScale(), 50.0f);
    // Nothing has been simulated yet, so this also shows that the background holds no red that
    // would upset the later counts.
    EXPECT_EQ(redPixelsAround(place, 120), 0);

    // Emitting from the start: particles show around the entity within 0.5 s, none far from it.
    simulate(0.5f);
    EXPECT_GT(redPixelsAround(place, 120), 100);
    EXPECT_EQ(redPixelsAround(place + engine::Vec3(-4, 0, 0), 60), 0);

    // Stopped: no new particles; the last ones are gone after their time to live.
    component->receiveBool(nullptr, particles->attribute("Enabled"), false);
    // The youngest particles are about 0.2 s old after this, half of their 0.4 s, so some must
    // still show.
    simulate(0.2f);
    EXPECT_GT(redPixelsAround(place, 120), 0);
    // That makes 0.5 s since the stop, longer than the 0.4 s that a particle lives, so none can be
    // left.
    simulate(0.3f);
    EXPECT_EQ(component->particleSystem()->getAliveParticleCount(), 0u);
    EXPECT_EQ(redPixelsAround(place, 120), 0);

    // Started again.
    component->receiveBool(nullptr, particles->attribute("Enabled"), true);
    simulate(0.5f);
    EXPECT_GT(redPixelsAround(place, 120), 100);
}

TEST_F(VxComponentEffectsGLTest, PostEffectsConfigureAndSwitchTheScenesPass)
{
    // No running scene, then a scene without the pass: nothing to do.
    std::unique_ptr<VxComponent> component = postEffects(true);
    component->start();
    component->receiveBool(nullptr, effects_->attribute("Enabled"), true);
    VxNavigationController::getInstance()->open(makeModel<VxModelScene>("Plain"));
    component->receiveBool(nullptr, effects_->attribute("Enabled"), true);
    EXPECT_EQ(VxComponentPostEffects::findPass(), nullptr);

    VxFboPostEffectsPass* pass = sceneWithPass();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(VxComponentPostEffects::findPass(), pass);
    component->start();
    // The pass has two effects and the model one child, so only the first is switched on.
    EXPECT_EQ(enabledFlags(pass), (std::vector<bool>{true, false}));
    component->receiveBool(nullptr, effects_->attribute("Enabled"), false);
    EXPECT_EQ(enabledFlags(pass), (std::vector<bool>{false, false}));
    component->receiveBool(nullptr, effects_->attribute("Enabled"), true);
    EXPECT_EQ(enabledFlags(pass), (std::vector<bool>{true, false}));
    // A false for another attribute must not be taken for "Enabled"; the flags stay as they were.
    component->receiveBool(nullptr, effects_->attribute("Name"), false);
    EXPECT_EQ(enabledFlags(pass), (std::vector<bool>{true, false}));

    // Off at the start, or driven by a link: start leaves the pass alone.
    pass->disableEffects();
    std::unique_ptr<VxComponent> off = postEffects(false);
    off->start();
    // The model says enabled here, so only the link made below can be what keeps start from
    // switching the effects on.
    std::unique_ptr<VxComponent> driven = postEffects(true);
    auto source = makeModel<VxModelComponentTimer>("Driver");
    auto* output = new VxAttributeBool("Out", source.get());
    // The attribute is made an output before connecting, as it is the source of the link. effects_
    // is by now the model of the driven component.
    output->setConnectionType(kConnectionOutput, true);
    output->connect(effects_->attribute("Enabled"), true);
    driven->start();
    EXPECT_EQ(enabledFlags(pass), (std::vector<bool>{false, false}));
}
