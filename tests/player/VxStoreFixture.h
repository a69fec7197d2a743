#pragma once

#include "VxSettingsFixture.h"
#include "core/VxModelController.h"
#include "core/VxModelIdentity.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeString.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/screens/VxModelScreen.h"
#include "player/screens/VxPScreen.h"
#include "player/services/VxPSettingsController.h"
#include "player/world2d/VxPScreenScene.h"
#include "support/VxModelSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace playertest {

// A plain menu screen.
class StoreMenuScreen : public VxPScreen {
public:
    explicit StoreMenuScreen(const std::shared_ptr<VxModelScreen>& model) : VxPScreen(model) {}
};

// A 2D world screen that records the power-ups it is asked to use.
class StoreWorldScreen : public VxPScreenScene {
public:
    explicit StoreWorldScreen(const std::shared_ptr<VxModelScreen>& model) : VxPScreenScene(model) {}
    bool collectCoin(const std::shared_ptr<VxModelAssetPowerup>& powerup, bool aboveCharacter) override
    {
        used.emplace_back(powerup, aboveCharacter);
        return true;
    }
    std::vector<std::pair<std::shared_ptr<VxModelAssetPowerup>, bool>> used;
};

// Settings over a store of the test's own, with saving allowed, and the
// director able to run one screen as the running screen.
class VxStoreFixture : public VxSettingsFixture {
protected:
    void SetUp() override
    {
        VxSettingsFixture::SetUp();
        progressLoaded = true;
        screenModel = addNewModel<VxModelScreen>("Store");
    }
    void TearDown() override
    {
        engine::Director* director = engine::Director::getInstance();
        director->end();
        director->mainLoop();
        for (VxPScreen* screen : screens) {
            screen->release();
        }
        VxSettingsFixture::TearDown();
    }

    // Builds the screen over the store screen model and makes it the running
    // screen (one frame of the director).
    template <typename S>
    S* runScreen()
    {
        auto* screen = new S(screenModel);
        screens.push_back(screen);
        screen->buildFromModel("", true);
        EXPECT_TRUE(screen->init());
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(screen, 0, 0);
        engine::Director* director = engine::Director::getInstance();
        director->runWithScene(scene);
        director->mainLoop();
        EXPECT_EQ(runningScreen(), screen);
        return screen;
    }

    template <typename A, typename V>
    static void set(const std::shared_ptr<VxModel>& model, const char* name, V value)
    {
        A* attribute = boundAttribute<A>(*model, name);
        ASSERT_NE(attribute, nullptr) << name;
        attribute->setValue(value, true);
    }

    std::shared_ptr<VxModelAssetPowerup> powerupAsset(const std::string& name)
    {
        return addNewModel<VxModelAssetPowerup>(name);
    }

    std::shared_ptr<VxModelScreen> screenModel;
    std::vector<VxPScreen*> screens;
};

} // namespace playertest
