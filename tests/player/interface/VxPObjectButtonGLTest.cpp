/*
 * Drives a button built from three sprites and a model, feeding it time by hand through update()
 * so that no real clock is involved. Each test sets attributes on the shared model first, then
 * steps the button and reads back its selection, visibility, opacity and the activation count.
 * Sprite actions run on the director's scheduler rather than on the button's update, so a test
 * that watches a fade has to step both.
 */
#include "player/interface/VxPObjectButton.h"

#include "core/VxModelIdentity.h"
#include "core/attributes/VxAnimationCurve.h"
#include "core/attributes/VxAttributeFloat.h"
#include "engine/director/Director.h"
#include "engine/sprite/Sprite.h"
#include "models/buttons/VxModelObjectButton.h"
#include "player/services/VxPSettingsController.h"
#include "support/OffscreenGLTest.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A linear curve through the (time, value) keys.
std::vector<VxAnimationCurve*> curve(const std::vector<std::pair<float, float>>& keys)
{
    auto* made = new VxAnimationCurve();
    made->setMode(kCurveLinear);
    for (const auto& key : keys) {
        // addPoint takes the value before the time, the reverse of the order in the pair.
        made->addPoint(key.second, key.first, false);
    }
    return {made};
}

class VxPObjectButtonGLTest : public testsupport::OffscreenGLTest {
protected:
    void SetUp() override
    {
        OffscreenGLTest::SetUp();
        model = makeModel<VxModelObjectButton>("Button");
        normal = engine::Sprite::create();
        pressed = engine::Sprite::create();
        disabled = engine::Sprite::create();
        button = VxPObjectButton::create(normal, pressed, disabled);
        // Keeps the button alive for the whole test; the release in TearDown pairs with it.
        button->retain();
        button->setModel(model);
        button->setCallback([this](engine::Ref*) { ++activations; });
    }

    void TearDown() override
    {
        button->release();
        VxPSettingsController::destroyInstance();
        OffscreenGLTest::TearDown();
    }

    VxAttributeFloat* floatAttribute(const char* name) { return boundAttribute<VxAttributeFloat>(*model, name); }

    std::shared_ptr<VxModelObjectButton> model;
    engine::Sprite* normal = nullptr;
    engine::Sprite* pressed = nullptr;
    engine::Sprite* disabled = nullptr;
    VxPObjectButton* button = nullptr;
    int activations = 0;
};

TEST_F(VxPObjectButtonGLTest, TouchEmulationPressesThenReleasesAndActivatesOnce)
{
    // The curve is stored for state 1, which the next line selects. In steps of 0.5 it reads 0.25,
    // 0.5, 0.25, 0: the button is pressed at 0.5 and let go at the following 0.25, and that
    // release is what activates it.
    floatAttribute("Touch Emulation")->setAnimations(curve({{0.0f, 0.0f}, {1.0f, 0.5f}, {2.0f, 0.0f}}), 1);
    button->setState(1);
    button->update(0.5f);
    EXPECT_FALSE(button->isSelected());
    button->update(0.5f);
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_EQ(activations, 0);
    button->update(0.5f);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(activations, 1);
    // Runs to time 2.5, past the last key, to show that the end of the curve triggers no second
    // activation.
    button->update(0.5f);
    button->update(0.5f);
    EXPECT_EQ(activations, 1);
}

TEST_F(VxPObjectButtonGLTest, OpacityCurveIsClampedToTheByteRange)
{
    // Both keys lie far outside the range, so a plain conversion to a byte could wrap round
    // instead of stopping at 255 and 0.
    floatAttribute("Opacity")->setAnimations(curve({{0.0f, 5.0f}, {1.0f, -5.0f}}), 0);
    button->update(0.0f);
    EXPECT_EQ(normal->getOpacity(), 255);
    EXPECT_EQ(pressed->getOpacity(), 255);
    button->update(1.0f);
    EXPECT_EQ(normal->getOpacity(), 0);
    EXPECT_EQ(disabled->getOpacity(), 0);
}

TEST_F(VxPObjectButtonGLTest, AutohideFadesOutThenDisablesForGood)
{
    button->setAutohideTime(3.0f);
    // The button is in no scene here, so entering and leaving are called by hand.
    button->onEnter();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    button->update(2.9f);
    scheduler->update(0.1f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    // 2.9 + 0.1 reaches the autohide time of 3, and the fade starts as one action on each sprite.
    button->update(0.1f);
    EXPECT_EQ(normal->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(pressed->getNumberOfRunningActions(), 1u);
    // The zero step gives the new actions their first tick before real time is counted.
    scheduler->update(0.0f);
    scheduler->update(1.0f);
    button->update(1.0f);
    // One second into the fade the button still works; it is disabled when the sprites have faded
    // out, here by 2.1 seconds.
    EXPECT_TRUE(button->isEnabled());
    EXPECT_LT(normal->getOpacity(), 255);
    scheduler->update(1.1f);
    button->update(1.1f);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(normal->getOpacity(), 0);
    button->update(10.0f);
    EXPECT_FALSE(button->isEnabled());
    button->onExit();
}

TEST_F(VxPObjectButtonGLTest, DisabledButtonIgnoresPressesButStillHidesOnActivate)
{
    floatAttribute("Interval")->setValue(2.0f, true);
    button->setEnabled(false);
    button->selected();
    EXPECT_FALSE(button->isSelected());
    EXPECT_FALSE(pressed->isVisible());
    // Activating a disabled button skips the callback but still marks the model as used, and the
    // next update hides the button even with a zero step.
    button->activate();
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(model->used());
    button->update(0.0f);
    EXPECT_FALSE(button->isVisible());
}

} // namespace
