/*
 * Checks how an interface screen ties its buttons to the input controller and what it does to the
 * tilt controls when it is built. SetUp() makes the models only; each case calls build() at the
 * moment it needs the nodes, so state that building should change can be set beforehand. A node is
 * then found through its model among the screen's registered objects. The input controller, the
 * settings and the tilt controls are singletons, and TearDown() destroys them so that no binding
 * or model reaches the next case.
 */
#include "player/screens/VxPScreenUi.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/base/AutoreleasePool.h"
#include "models/buttons/VxModelObjectButton.h"
#include "models/objects/VxModelObjectAccelerometer.h"
#include "models/screens/VxModelScreen.h"
#include "player/input/VxPInputController.h"
#include "player/interface/VxPObjectAccelerometer.h"
#include "player/interface/VxPObjectButton.h"
#include "player/services/VxPSettingsController.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An interface screen with an action button and a plain button, built over
// a fresh input controller.
class VxPScreenUiControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The last argument, 0, keeps a driver that the environment has already chosen. SDL's
        // dummy driver needs no sound device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The buttons get the fixed ids 10 and 11, so models left by earlier tests have to go
        // first.
        VxModelController::getInstance()->clearAllModels();
        VxPSettingsController::destroyInstance();
        VxPInputController::destroyInstance();
        // Must come before the buttons, as button() adds each one to this model.
        screenModel = addNewModel<VxModelScreen>("Hud");
        action = button("Fire", 10, "kInputControllerActionButton");
        plain = button("Menu", 11, "");
    }
    void TearDown() override
    {
        // build() stores the pointer before it checks init(), so a screen whose init() failed is
        // released here too.
        if (screen != nullptr) {
            screen->release();
        }
        VxPInputController::destroyInstance();
        VxPObjectAccelerometer::destroyInstance();
        VxPSettingsController::destroyInstance();
        VxModelController::getInstance()->clearAllModels();
    }

    std::shared_ptr<VxModelObjectButton> button(const char* name, std::uint32_t id, const char* actionText)
    {
        auto model = makeModel<VxModelObjectButton>(name);
        model->setId(id);
        boundAttribute<VxAttributeStringList>(*model, "Action")->setValue(actionText, true);
        screenModel->addChild(model, true);
        return model;
    }

    void build()
    {
        screen = new VxPScreenUi(screenModel);
        ASSERT_TRUE(screen->init());
    }

    // Needs build() first: the screen is null until then.
    VxPObjectButton* nodeOf(const std::shared_ptr<VxModelObjectButton>& model) const
    {
        return dynamic_cast<VxPObjectButton*>(screen->registeredObjects().at(model));
    }

    // Declared first and therefore destroyed last, after the model pointers below.
    engine::AutoreleasePool pool;
    std::shared_ptr<VxModelScreen> screenModel;
    std::shared_ptr<VxModelObjectButton> action;
    std::shared_ptr<VxModelObjectButton> plain;
    VxPScreenUi* screen = nullptr;
};

} // namespace

TEST_F(VxPScreenUiControlsTest, TheActionButtonSendsCodes11And12WithItselfAsSource)
{
    VxPInputController* controller = VxPInputController::getInstance();
    // Switched off beforehand, so the check after build() shows that building the screen switched
    // it on.
    controller->setEnabled(false);
    build();
    // A built screen is ready for input.
    EXPECT_TRUE(controller->enabled());

    std::vector<std::string> heard;
    controller->bindKey(11, this, [&heard](engine::Node* source) {
        // The source is tested for null before its name is read, so an event without one is
        // recorded with an empty name and fails the comparison below.
        heard.push_back("press " + std::string(source ? source->getName() : ""));
    });
    controller->bindKey(12, this, [&heard](engine::Node* source) {
        heard.push_back("release " + std::string(source ? source->getName() : ""));
    });
    nodeOf(action)->setName("fire");
    nodeOf(action)->selected();
    nodeOf(action)->unselected();
    nodeOf(plain)->selected();
    nodeOf(plain)->unselected();
    // The plain button was pressed and released as well, so a list of exactly two entries shows
    // that it sent neither code.
    EXPECT_EQ(heard, (std::vector<std::string>{"press fire", "release fire"}));
}

TEST_F(VxPScreenUiControlsTest, SwitchingControlsOffReachesTheControllerAndEveryButton)
{
    build();
    VxPInputController* controller = VxPInputController::getInstance();
    screen->setControlsEnabled(false);
    EXPECT_FALSE(screen->controlsEnabled());
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(nodeOf(action)->isEnabled());
    EXPECT_FALSE(nodeOf(plain)->isEnabled());

    // Switching on again must restore the controller and both buttons, not just the screen's own
    // flag.
    screen->setControlsEnabled(true);
    EXPECT_TRUE(controller->enabled());
    EXPECT_TRUE(nodeOf(action)->isEnabled());
    EXPECT_TRUE(nodeOf(plain)->isEnabled());
}

TEST_F(VxPScreenUiControlsTest, InitEmptiesTheTiltControlsModel)
{
    // A model is put in first, so that finding none afterwards can only be the result of building
    // the screen.
    VxPObjectAccelerometer::getInstance()->setModel(makeModel<VxModelObjectAccelerometer>("Tilt"));
    build();
    EXPECT_FALSE(VxPObjectAccelerometer::getInstance()->model());
}
