/*
 * Checks the component models for touch, keyboard, mouse and UI button input. A table compares
 * each class's identity, attribute list and getters with the expected ones through the shared
 * expectComponentModel check. A second test covers the one getter here that converts its
 * attribute: the mouse button, stored as text and read as a number. Each test starts and ends with
 * an empty model controller.
 */
#include "core/VxModelController.h"
#include "core/VxTypeHash.h"
#include "core/attributes/VxAttributeStringList.h"
#include "models/components/VxBaseModelComponentUIButton.h"
#include "models/components/VxComponentModelCheck.h"
#include "models/components/VxModelComponentKeyButton.h"
#include "models/components/VxModelComponentKeyMove.h"
#include "models/components/VxModelComponentMouseButton.h"
#include "models/components/VxModelComponentMouseMove.h"
#include "models/components/VxModelComponentMouseScroll.h"
#include "models/components/VxModelComponentTouch.h"
#include "models/components/VxModelComponentUIButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The controller outlives the single test, so it is emptied on both sides. The tests in this
// fixture pack no records of their own, and so it installs no key names.
class VxInputComponentModelsTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

} // namespace

TEST_F(VxInputComponentModelsTest, EveryClassHasItsAttributesIdentityAndGetters)
{
    // The fourth field is 0 except for the UI button, which gives the type hash of
    // VxBaseModelComponentUIButton there. Defaults differ between similar classes and must not be
    // evened out: "Enabled" starts as false for touch but as true for the UI button. "Mouse
    // Buttons" appears under two getters because mouseButtons() and mouseButton() read the same
    // attribute, the second one as a number.
    const ComponentModelCase cases[] = {
        {"VxModelComponentTouch",
         "Touch",
         &VxModelComponentTouch::staticTypeHash,
         0,
         {"Enabled: VxAttributeBool = false role 1", "Pressed: VxAttributeBool = false role 2",
          "Released: VxAttributeBool = false role 2"},
         {VX_GETTER(VxModelComponentTouch, "Enabled", enabled), VX_GETTER(VxModelComponentTouch, "Pressed", pressed),
          VX_GETTER(VxModelComponentTouch, "Released", released)}},
        {"VxModelComponentKeyButton",
         "Keyboard Button",
         &VxModelComponentKeyButton::staticTypeHash,
         0,
         {"Pressed: VxAttributeBool = false role 2", "Released: VxAttributeBool = false role 2",
          "Button: VxAttributeKey = 0 in [-2147483648, 2147483647]"},
         {VX_GETTER(VxModelComponentKeyButton, "Pressed", pressed),
          VX_GETTER(VxModelComponentKeyButton, "Released", released),
          VX_GETTER(VxModelComponentKeyButton, "Button", button)}},
        {"VxModelComponentKeyMove",
         "Keyboard Move",
         &VxModelComponentKeyMove::staticTypeHash,
         0,
         {"X: VxAttributeFloat = 0" VX_FLOAT_RANGE " role 2", "Y: VxAttributeFloat = 0" VX_FLOAT_RANGE " role 2"},
         {VX_GETTER(VxModelComponentKeyMove, "X", x), VX_GETTER(VxModelComponentKeyMove, "Y", y)}},
        {"VxModelComponentUIButton",
         "UI Button",
         &VxModelComponentUIButton::staticTypeHash,
         typeHashOf<VxBaseModelComponentUIButton>(),
         {"UI Buttons: VxAttributeStringList = \"\"", "Enabled: VxAttributeBool = true role 1",
          "Pressed: VxAttributeBool = false role 2", "Released: VxAttributeBool = false role 2"},
         {VX_GETTER(VxModelComponentUIButton, "UI Buttons", uiButtons),
          VX_GETTER(VxModelComponentUIButton, "Enabled", enabled),
          VX_GETTER(VxModelComponentUIButton, "Pressed", pressed),
          VX_GETTER(VxModelComponentUIButton, "Released", released)}},
        {"VxModelComponentMouseButton",
         "Mouse Button",
         &VxModelComponentMouseButton::staticTypeHash,
         0,
         {"Mouse Buttons: VxAttributeStringList = \"\"", "Pressed: VxAttributeBool = false role 2",
          "Released: VxAttributeBool = false role 2"},
         {VX_GETTER(VxModelComponentMouseButton, "Mouse Buttons", mouseButtons),
          VX_GETTER(VxModelComponentMouseButton, "Mouse Buttons", mouseButton),
          VX_GETTER(VxModelComponentMouseButton, "Pressed", pressed),
          VX_GETTER(VxModelComponentMouseButton, "Released", released)}},
        {"VxModelComponentMouseMove",
         "Mouse Move",
         &VxModelComponentMouseMove::staticTypeHash,
         0,
         {"Position: VxAttributePoint = (0, 0) role 2"},
         {VX_GETTER(VxModelComponentMouseMove, "Position", position)}},
        {"VxModelComponentMouseScroll",
         "Mouse Scroll",
         &VxModelComponentMouseScroll::staticTypeHash,
         0,
         {"Scroll: VxAttributePoint = (0, 0) role 2"},
         {VX_GETTER(VxModelComponentMouseScroll, "Scroll", scroll)}},
    };
    for (const ComponentModelCase& row : cases) {
        expectComponentModel(row);
    }
}

// mouseButton() takes the number at the start of the text and ignores what follows it. Text that
// doesn't begin with a number is no error but gives 0, so a caller can't tell it from a text that
// says "0".
TEST_F(VxInputComponentModelsTest, MouseButtonReadsTheLeadingNumberOfItsText)
{
    // " 1" skips the space and gives 1, "2x" stops at the letter and gives 2, and "-1" keeps its
    // sign. Neither "" nor "left" has a digit to read, so both give 0.
    const struct {
        const char* text;
        std::int32_t button;
    } cases[] = {
        {"1", 1}, {" 1", 1}, {"2x", 2}, {"", 0}, {"left", 0}, {"-1", -1},
    };
    auto model = std::static_pointer_cast<VxModelComponentMouseButton>(createVxModelComponentMouseButton());
    // The cast is unchecked and depends on "Mouse Buttons" being a VxAttributeStringList, as the
    // table above demands.
    auto* buttons = static_cast<VxAttributeStringList*>(model->attribute("Mouse Buttons"));
    // The same model takes every text in turn, so the number has to be worked out from the current
    // text. The 0 expected for "" right after the 2 of "2x" would expose a value kept from before.
    for (const auto& c : cases) {
        buttons->setValue(c.text, true);
        // The quotes around the text make an empty string or a leading space visible when a row
        // fails.
        EXPECT_EQ(model->mouseButton(), c.button) << '"' << c.text << '"';
    }
}
