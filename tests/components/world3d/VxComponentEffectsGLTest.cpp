// The particle component, which the engine cannot give an effect, and the
// post-effects component driving the running scene's post-effects pass.

#include "components/VxComponentFactory.h"
#include "components/world3d/VxComponentParticles.h"
#include "components/world3d/VxComponentPostEffects.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeStringList.h"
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

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The two sides are built apart: postEffects() makes a component from a fresh model, and
// sceneWithPass() opens a scene holding a pass. Nothing hands one to the other, so they meet only
// through the scene that is running when the component acts.
class VxComponentEffectsGLTest : public MeshSceneGLTest {
protected:
    void TearDown() override
    {
        // The tests open scenes on the controller got from getInstance(). It is cleared first so
        // that the next test does not start with this one's scene running.
        VxNavigationController::installInstance(nullptr);
        MeshSceneGLTest::TearDown();
    }

    // A post-effects component of a model with one simple-effects child.
    std::unique_ptr<VxComponent> postEffects(bool enabled)
    {
        // Each call replaces effects_, so afterwards effects_->attribute(...) is a port of the
        // newest component's model, not of one made earlier.
        effects_ = makeModel<VxModelComponentPostEffects>("Effects");
        attributeOf<VxAttributeBool>(effects_, "Enabled")->setValue(enabled, true);
        auto simple = makeModel<VxModelComponentSimpleEffects>("Sharpen");
        // One child with one kernel: the tests expect it to turn on exactly one of the pass's two
        // effects.
        attributeOf<VxAttributeStringList>(simple, "Kernel Effect")->setValue("kSharpen", true);
        effects_->addChild(simple, true);
        return std::unique_ptr<VxComponent>(createComponent(effects_));
    }

    // The running scene with a post-effects pass put in its list.
    VxFboPostEffectsPass* sceneWithPass()
    {
        VxNavigationController* controller = VxNavigationController::getInstance();
        controller->open(makeModel<VxModelScene>("Level"));
        // Read after open(), since the pass is built for the scene just opened. Without a 3D scene
        // the helper returns null, which the caller asserts on.
        VxScreenScene3D* scene = controller->scene3D();
        if (scene == nullptr) {
            return nullptr;
        }
        auto pass = std::make_unique<VxFboPostEffectsPass>(scene);
        // The pointer is taken before the move, because the scene owns the pass from then on. It
        // is valid only as long as the scene keeps the pass.
        VxFboPostEffectsPass* kept = pass.get();
        scene->addRenderPass(std::move(pass));
        return kept;
    }

    static std::vector<bool> enabledFlags(const VxFboPostEffectsPass* pass)
    {
        // Flags keep the pass's own effect order, so one comparison covers the whole state of the
        // pass.
        std::vector<bool> flags;
        for (const auto& effect : pass->effects()) {
            flags.push_back(effect->isEnabled());
        }
        return flags;
    }

    std::shared_ptr<VxModelComponentPostEffects> effects_;
};

} // namespace

TEST_F(VxComponentEffectsGLTest, AParticleEffectThatCannotBeMadeLeavesTheEntityAlone)
{
    auto particles = makeModel<VxModelComponentParticles>("Sparks");
    auto asset = makeModel<VxModelAsset>("Torch");
    asset->addChild(particles, true);
    auto model = makeModel<VxModelEntityAsset>("Torch 1");
    model->setAsset(asset);
    VxEntityAssetCc* entity = nullptr;
    std::vector<std::string> lines;
    // The entity is made inside the captured call because its construction is what logs. Lines
    // without "particle" are dropped, so other output cannot upset the count of one.
    for (const std::string& line : capturing([&] { entity = new VxEntityAssetCc(model, nullptr); })) {
        if (line.find("particle") != std::string::npos) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), 1u);
    // The logged path is built from the model's class and id: an id of 7 would give
    // VxModelComponentParticles_ID7.pu.
    EXPECT_NE(lines[0].find("data/effects/VxModelComponentParticles_ID" + std::to_string(particles->id()) + ".pu"),
              std::string::npos)
        << lines[0];
    VxComponentParticles* found = nullptr;
    for (VxComponent* component : entity->components()) {
        // Keeps the first match; later components do not replace it.
        found = found != nullptr ? found : dynamic_cast<VxComponentParticles*>(component);
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->particleSystem(), nullptr);
    // Counted before the switch messages, so a node added by turning the component on would show
    // as a difference.
    const std::size_t children = entity->getChildrenCount();
    found->receiveBool(nullptr, particles->attribute("Enabled"), true);
    found->receiveBool(nullptr, particles->attribute("Enabled"), false);
    EXPECT_EQ(entity->getChildrenCount(), children);
    EXPECT_FALSE(found->isEnabled());
    // The entity was made with new and given no parent, so the test gives up that reference
    // itself.
    entity->release();
}

TEST_F(VxComponentEffectsGLTest, PostEffectsConfigureAndSwitchTheScenesPass)
{
    // No running scene, then a scene without the pass: nothing to do.
    std::unique_ptr<VxComponent> component = postEffects(true);
    // These calls pass by returning quietly: with no pass to be found, neither start nor a switch
    // message may fail.
    component->start();
    component->receiveBool(nullptr, effects_->attribute("Enabled"), true);
    VxNavigationController::getInstance()->open(makeModel<VxModelScene>("Plain"));
    component->receiveBool(nullptr, effects_->attribute("Enabled"), true);
    EXPECT_EQ(VxComponentPostEffects::findPass(), nullptr);

    VxFboPostEffectsPass* pass = sceneWithPass();
    ASSERT_NE(pass, nullptr);
    // The component was made before this scene existed, so it has to find the pass when it acts,
    // not when it is constructed.
    EXPECT_EQ(VxComponentPostEffects::findPass(), pass);
    component->start();
    EXPECT_EQ(enabledFlags(pass), (std::vector<bool>{true, false}));
    // Off clears both flags, and the following on brings back just the effect set by the model's
    // child.
    component->receiveBool(nullptr, effects_->attribute("Enabled"), false);
    EXPECT_EQ(enabledFlags(pass), (std::vector<bool>{false, false}));
    component->receiveBool(nullptr, effects_->attribute("Enabled"), true);
    EXPECT_EQ(enabledFlags(pass), (std::vector<bool>{true, false}));
    // A false on another port must not be taken for the switch, so the flags stay as they were.
    component->receiveBool(nullptr, effects_->attribute("Name"), false);
    EXPECT_EQ(enabledFlags(pass), (std::vector<bool>{true, false}));

    // Off at the start, or driven by a link: start leaves the pass alone.
    pass->disableEffects();
    std::unique_ptr<VxComponent> off = postEffects(false);
    off->start();
    std::unique_ptr<VxComponent> driven = postEffects(true);
    auto source = makeModel<VxModelComponentTimer>("Driver");
    auto* output = new VxAttributeBool("Out", source.get());
    output->setConnectionType(kConnectionOutput, true);
    // The model's own value is still true here. The incoming link alone must keep start() from
    // switching the effects on.
    output->connect(effects_->attribute("Enabled"), true);
    driven->start();
    // Both starts came after disableEffects(), so an effect turned on by either component would
    // show here.
    EXPECT_EQ(enabledFlags(pass), (std::vector<bool>{false, false}));
}
