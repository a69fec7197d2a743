/*
 * Drives power-ups by hand inside a scene with a drawing context and checks the labels that show
 * their reward. Each test registers a font and a power-up asset, builds the power-up from them,
 * lets a character touch it and then calls update() with chosen times. The first test follows one
 * label along its path until the power-up is removed; the second compares the label texts with
 * what the score record really gained. Models, search paths, the input controller and the running
 * world are shared by the whole process, so they are set and put back around the tests.
 */
#include "player/world2d/VxPObjectAssetPowerup.h"

#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "engine/label/LabelBMFont.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/resources/VxModelFont.h"
#include "player/input/VxPInputController.h"
#include "player/services/VxScoreTable.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "player/world2d/VxPPowerupWorld.h"
#include "support/Scene2DGLTest.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

// Power-ups whose reward labels are drawn with a font of the game.
class VxPObjectAssetPowerupLabelTest : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        Scene2DGLTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so it has to be
        // asked for here before the rest builds on it.
        if (HasFatalFailure())
            return;
        VxModelController::getInstance()->clearAllModels();
        // The old paths are saved before they are replaced, because TearDown() has nothing else to
        // restore them from.
        m_searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
        // The folder name is appended without a separator, so folder.path() has to end with one.
        std::filesystem::create_directories(folder.path() + "data/fonts");
        VxPInputController::destroyInstance();
        new VxPInputController();
    }
    void TearDown() override
    {
        // The controller created in SetUp() is not kept in a member; it is reached again through
        // its class.
        VxPInputController::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(m_searchPaths);
        VxModelController::getInstance()->clearAllModels();
        Scene2DGLTest::TearDown();
    }

    std::vector<std::string> m_searchPaths;
};

// The result is a raw pointer into the model, so the caller's shared_ptr has to outlive its use.
template <typename A>
A* attr(const std::shared_ptr<VxModel>& model, const char* name)
{
    return boundAttribute<A>(*model, name);
}

// A running world that the power-ups reach for nothing but its presence.
class QuietWorld : public VxPPowerupWorld {
public:
    b2World* physicsWorld() const override { return nullptr; }
    void setMagnet(bool) override {}
    void flash(float) override {}
    void shake(float) override {}
    void saveCheckpoint(const Vec2&, std::int32_t) override {}
    void nextCheckpoint() override {}
    void killAllEnemies() override {}
    void requestRestart(std::int32_t) override {}
    void endGame() override {}
    VxPObjectAssetPowerup* findActivePowerup(const std::string&, const VxPObjectAssetPowerup*) const override
    {
        return nullptr;
    }
};

// Expected label state at t seconds, relative to the power-up that is its parent. At t = 0.5 this
// gives x = 30, y = 60 - 10 = 50 and an opacity of 127, since the cast cuts 127.5. At t = 0.95 the
// sine has nearly died away and y is about -9.6, below the start.
void expectRisen(const engine::LabelBMFont* label, float t)
{
    const float pi = 3.14159265358f;
    EXPECT_NEAR(label->getPositionX(), 60.0f * t, 1e-3f);
    EXPECT_NEAR(label->getPositionY(), 60.0f * std::sin(pi * t) - 20.0f * t, 1e-3f);
    EXPECT_EQ(label->getOpacity(), static_cast<int>((1.0f - t) * 255.0f));
}

} // namespace

TEST_F(VxPObjectAssetPowerupLabelTest, ACoinRewardLabelRisesAndFadesForASecondBeforeThePowerupIsRemoved)
{
    auto font = addNewModel<VxModelFont>("Score");
    // The model only names a path; the font file has to exist there before the power-up is built,
    // or there is nothing to make a label from.
    writeBitmapFont(font->filePath());
    auto coin = addNewModel<VxModelAssetPowerup>("Coin");
    attr<VxAttributeStringList>(coin, "Powerup Type")->setValue("kPowerupCoin", true);
    // With no duration the effect ends in the update that starts it, so what keeps the power-up
    // alive afterwards is its label.
    attr<VxAttributeFloat>(coin, "Duration")->setValue(0.0f, true);
    attr<VxAttributeFloat>(coin, "Reward Coins")->setValue(5.0f, true);
    attr<VxAttributeFloat>(coin, "Reward Points")->setValue(3.0f, true);
    attr<VxAttributeBool>(coin, "Show coin reward")->setValue(true, true);
    auto model = makeModel<VxModelObjectAssetPowerup>();
    model->setAsset(coin);
    model->setScale(Vec2(1.0f, 1.0f));

    auto* powerup = new VxPObjectAssetPowerup(model);
    scene->addChild(powerup);
    // The scene holds the remaining reference, so the pointer stays usable while the power-up is
    // its child.
    powerup->release();
    engine::LabelBMFont* label = powerup->coinRewardLabel();
    ASSERT_NE(label, nullptr);
    // Points are not shown: no label for them.
    EXPECT_EQ(powerup->pointsRewardLabel(), nullptr);
    EXPECT_EQ(label->getParent(), powerup);
    // The label exists from the start but stays hidden until the reward is given.
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getAlignment(), engine::TextHAlignment::CENTER);

    auto character = makeModel<VxModelObjectAsset>();
    auto* hero = new VxPObjectAssetCharacter(character);
    scene->addChild(hero);
    hero->release();
    powerup->beginContact(hero, nullptr, 1);
    // Activated, ended by its zero duration, and the label has started.
    powerup->update(0.1f);
    EXPECT_EQ(powerup->state(), VxPObject::kStateDying);
    // No world is set running in this test, so the 5 coins count once and the text is not 10.
    EXPECT_EQ(label->getString(), "5");
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(powerup->coinLabelRunning());
    expectRisen(label, 0.1f);

    powerup->update(0.4f);
    expectRisen(label, 0.5f);
    EXPECT_EQ(powerup->state(), VxPObject::kStateDying);

    // The times add up to 0.1 + 0.4 + 0.45 = 0.95, just short of the second; the next 0.1 passes
    // it and removes the power-up.
    powerup->update(0.45f);
    expectRisen(label, 0.95f);
    EXPECT_EQ(powerup->state(), VxPObject::kStateDying);
    powerup->update(0.1f);
    EXPECT_EQ(powerup->state(), VxPObject::kStateRemoved);
    EXPECT_FALSE(label->isVisible());
}

TEST_F(VxPObjectAssetPowerupLabelTest, TheRewardLabelsShowWhatTheCurrentRecordGains)
{
    auto font = addNewModel<VxModelFont>("Score");
    writeBitmapFont(font->filePath());
    auto coin = addNewModel<VxModelAssetPowerup>("Coin");
    attr<VxAttributeStringList>(coin, "Powerup Type")->setValue("kPowerupCoin", true);
    attr<VxAttributeFloat>(coin, "Duration")->setValue(0.0f, true);
    attr<VxAttributeFloat>(coin, "Reward Coins")->setValue(1.0f, true);
    attr<VxAttributeFloat>(coin, "Reward Points")->setValue(10.0f, true);
    attr<VxAttributeBool>(coin, "Show coin reward")->setValue(true, true);
    attr<VxAttributeBool>(coin, "Show points reward")->setValue(true, true);
    auto character = makeModel<VxModelObjectAsset>();
    auto* hero = new VxPObjectAssetCharacter(character);
    scene->addChild(hero);
    hero->release();
    // A reference, so later gains show up in it; the copy taken in each pass is what they are
    // measured against.
    VxScoreEntry& record = scoresFor("");

    // While a 2D world runs, the game-wide record is its current record too:
    // it gains the reward twice, and the labels say so.
    QuietWorld world;
    const struct {
        const char* what;
        VxPPowerupWorld* running;
        std::int32_t times;
    } cases[] = {{"a 2D world runs", &world, 2}, {"no world runs", nullptr, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VxPPowerupWorld::setRunning(c.running);
        auto model = makeModel<VxModelObjectAssetPowerup>();
        model->setAsset(coin);
        auto* powerup = new VxPObjectAssetPowerup(model);
        scene->addChild(powerup);
        powerup->release();
        const VxScoreEntry before = record;
        powerup->beginContact(hero, nullptr, 1);
        powerup->update(0.1f);
        EXPECT_EQ(record.coins.current - before.coins.current, c.times);
        EXPECT_EQ(record.points.current - before.points.current, 10 * c.times);
        // (No assertion leaves the loop: the running world is cleared below.)
        const engine::LabelBMFont* coins = powerup->coinRewardLabel();
        const engine::LabelBMFont* points = powerup->pointsRewardLabel();
        // A missing label turns into a text that cannot match, which fails the check without
        // reading a null pointer.
        EXPECT_EQ(coins ? coins->getString() : "no label", std::to_string(c.times));
        EXPECT_EQ(points ? points->getString() : "no label", std::to_string(10 * c.times));
    }
    // The running world is a local of this test, so it must be unset before the function returns
    // and the object is gone.
    VxPPowerupWorld::setRunning(nullptr);
}
