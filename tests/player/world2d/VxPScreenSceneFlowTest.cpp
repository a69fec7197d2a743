#include "player/world2d/VxPScreenScene.h"

#include "core/VxModelController.h"
#include "core/VxSharedContainers.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeShape.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "models/VxModelAssetCharacter.h"
#include "models/VxModelLevelSection.h"
#include "models/VxModelObjectAssetCharacter.h"
#include "models/VxModelObjectButton.h"
#include "models/VxModelPolygon.h"
#include "models/VxModelScreen.h"
#include "models/VxModelScreenScene.h"
#include "models/VxNodeScene.h"
#include "models/VxNodeUI.h"
#include "models/components/VxModelComponentHealth.h"
#include "models/components/VxModelComponentScore.h"
#include "player/VxPInputController.h"
#include "player/VxPObjectButton.h"
#include "player/VxPScreenUi.h"
#include "player/VxScoreTable.h"
#include "player/VxScreenNavigator.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAsset.h"
#include "../VxSettingsFixture.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Director;
using engine::Vec2;

namespace {

// Sets a declared attribute of the model.
template <typename A, typename V> void set(const std::shared_ptr<VxModel>& model, const char* name, V value)
{
    A* attribute = boundAttribute<A>(*model, name);
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// The world "Field" played as the game flow plays it: its node's "UI" leads
// to the "Hud" screen, whose "Pause" and "Shop" links lead to screens of
// those names; "Pause" leads on ("Options") to an options screen. The
// director runs the world's scene, so the world is the running screen.
class VxPScreenSceneFlowTest : public playertest::VxSettingsFixture {
protected:
    void SetUp() override
    {
        VxSettingsFixture::SetUp();
        progressLoaded = true;
        m_view = new engine::GLView();
        m_view->setFrameSize(1136, 640);
        m_view->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(m_view);
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        navigator()->reset();

        world = addNewModel<VxModelScreenScene>("Field");
        set<VxAttributeString>(world, "Key", "Field");
        auto worldNode = addNewModel<VxNodeScene>("Field");
        worldNode->addChild(world, true);
        hud = screenNode("Hud");
        hudScreen = hud->screen();
        auto pause = screenNode("Pause");
        auto options = screenNode("Options");
        auto shop = screenNode("Shop");
        worldNode->attribute("UI")->connect(hud->attribute("Load"), true);
        link(hud, "Pause", pause);
        link(hud, "Shop", shop);
        link(pause, "Options", options);

        section = addNewModel<VxModelLevelSection>("Start");
        set<VxAttributeFloat>(section, "Width", 2000.0f);
        // Laid once: a restore does not lay it again.
        set<VxAttributeBool>(section, "Init Section", true);
        world->addChild(section, true);
    }
    void TearDown() override
    {
        Director* director = Director::getInstance();
        director->end();
        director->mainLoop();
        navigator()->reset();
        VxPGameplaySettings::getInstance()->resetFromGeneralSettings();
        m_view->release();
        VxSettingsFixture::TearDown();
    }

    static VxScreenNavigator* navigator() { return VxScreenNavigator::getInstance(); }

    std::shared_ptr<VxNodeUI> screenNode(const std::string& key)
    {
        auto screen = addNewModel<VxModelScreen>(key);
        set<VxAttributeString>(screen, "Key", key);
        auto node = addNewModel<VxNodeUI>(key);
        node->addChild(screen, true);
        return node;
    }
    static void link(const std::shared_ptr<VxNodeUI>& from, const char* name, const std::shared_ptr<VxNodeUI>& to)
    {
        auto* output = new VxAttribute(name, from.get());
        output->setConnectionType(kConnectionOutput, true);
        output->connect(to->attribute("Load"), true);
    }
    void addButton(const std::shared_ptr<VxModelScreen>& screen, const std::string& name, const char* action)
    {
        auto model = addNewModel<VxModelObjectButton>(name);
        set<VxAttributeStringList>(model, "Action", action);
        screen->addChild(model, true);
    }

    // A player character in the start section; its asset, which has no
    // defeated animation (a dying character leaves the input controller).
    std::shared_ptr<VxModelAssetCharacter> hero()
    {
        auto box = makeModel<VxModelPolygon>();
        box->setBox(engine::Size(20, 20), Vec2(), true);
        auto asset = addNewModel<VxModelAssetCharacter>("Runner");
        set<VxAttributeShape>(asset, "Collision Shape", box);
        auto placed = addNewModel<VxModelObjectAssetCharacter>("Hero");
        placed->setAsset(asset);
        placed->setPosition(Vec2(100, 100));
        section->addChild(placed, true);
        return asset;
    }
    // The same, its asset counting the lives.
    std::shared_ptr<VxModelComponentHealth> heroWithLives(float lives)
    {
        auto health = addNewModel<VxModelComponentHealth>("Health");
        set<VxAttributeFloat>(health, "Lives", lives);
        hero()->addChild(health, true);
        return health;
    }

    // Runs the navigator's scene of the world.
    VxPScreenScene* play()
    {
        engine::AutoreleasePool pool;
        navigator()->enterWorld("Field");
        engine::Scene* scene = navigator()->runningScene();
        if (scene == nullptr) {
            return nullptr;
        }
        Director* director = Director::getInstance();
        director->runWithScene(scene);
        director->mainLoop();
        return navigator()->screenScene();
    }

    // Kills the first character and plays frames until the world has
    // restarted with a character again or the game is over.
    static void die(VxPScreenScene* screen)
    {
        engine::AutoreleasePool pool;
        const std::vector<VxPObjectAsset*>& characters = screen->inputController()->characters();
        ASSERT_FALSE(characters.empty());
        characters.front()->setState(VxPObject::kStateDying);
        for (int frame = 0; frame < 20 && !screen->isGameOver(); ++frame) {
            screen->update(0.25f);
            if (!characters.empty() && characters.front()->state() != VxPObject::kStateDying) {
                return;
            }
        }
    }

    engine::GLView* m_view = nullptr;
    std::shared_ptr<VxModelScreenScene> world;
    std::shared_ptr<VxNodeUI> hud;
    std::shared_ptr<VxModelScreen> hudScreen;
    std::shared_ptr<VxModelLevelSection> section;
};

} // namespace

TEST_F(VxPScreenSceneFlowTest, DeathsWithLivesLeftRestartFromTheCheckpointAndTheLastEndsTheGame)
{
    const std::shared_ptr<VxModelComponentHealth> health = heroWithLives(3.0f);
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->inputController()->characters().size(), 1u);
    EXPECT_EQ(health->livesLeft, 3);
    screen->saveCheckpoint(Vec2(300, 100), static_cast<std::int32_t>(section->id()));

    testing::internal::CaptureStderr();
    for (int death = 1; death <= 2; ++death) {
        screen->getUiScreen()->setControlsEnabled(false);
        die(screen);
        EXPECT_FALSE(screen->isGameOver()) << death;
        EXPECT_EQ(health->livesLeft, 3 - death);
        // Back at the checkpoint, the interface screen the world's "UI".
        const std::vector<VxPObjectAsset*>& characters = screen->inputController()->characters();
        ASSERT_EQ(characters.size(), 1u) << death;
        // Gravity has pulled it for the frames since.
        EXPECT_FLOAT_EQ(characters.front()->getPositionX(), 300.0f) << death;
        EXPECT_NEAR(characters.front()->getPositionY(), 100.0f, 2.0f) << death;
        EXPECT_EQ(navigator()->currentScreenName(), "Hud");
        ASSERT_NE(screen->getUiScreen(), nullptr);
        EXPECT_TRUE(screen->getUiScreen()->controlsEnabled());
    }
    die(screen);
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_EQ(health->livesLeft, 0);
    EXPECT_FALSE(screen->getUiScreen()->controlsEnabled());
    // The game stays over; the counter stays 0.
    for (int frame = 0; frame < 5; ++frame) {
        screen->update(0.25f);
    }
    screen->setGameOver(true);
    EXPECT_EQ(health->livesLeft, 0);
    EXPECT_EQ(countOf(testing::internal::GetCapturedStderr(), "[VxPScreenScene] game over"), 1u);

    // A restart refills the lives and plays again.
    screen->restart(4);
    EXPECT_FALSE(screen->isGameOver());
    EXPECT_EQ(health->livesLeft, 3);
}

TEST_F(VxPScreenSceneFlowTest, WithoutAHealthModelTheFirstDeathEndsTheGame)
{
    hero();
    VxPScreenScene* screen = play();
    ASSERT_NE(screen, nullptr);
    die(screen);
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_EQ(screen->pendingRestartMode(), 0);
}
