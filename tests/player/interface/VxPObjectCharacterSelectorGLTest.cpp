/*
 * Checks which labels and buttons a character selector shows, depending on how the current
 * character is bought and on the label attributes. Characters are created as models of their own
 * and never passed to the selector, which finds them itself when it is built, so they have to
 * exist before build(). Their order of creation is their position on the strip. From there
 * moveTo() changes the current character and update() brings the name, the price and the unlock
 * button into line with it.
 */
#include "player/interface/VxPObjectCharacterSelector.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeStringList.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/label/LabelBMFont.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/FileUtils.h"
#include "models/attributes/VxAttributeAnimation.h"
#include "models/objects/VxModelAssetCharacter.h"
#include "models/objects/VxModelObjectCharacterSelector.h"
#include "models/objects/VxModelObjectImage.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelFont.h"
#include "player/services/VxPSettingsController.h"
#include "support/Scene2DGLTest.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A selector whose label font the test writes under <folder>/data.
class VxPObjectCharacterSelectorGLTest : public testsupport::Scene2DGLTest {
protected:
    void SetUp() override
    {
        Scene2DGLTest::SetUp();
        // ASSERT failures in the base SetUp do not stop this function by themselves.
        if (HasFatalFailure()) {
            return;
        }
        // Characters left by an earlier test would turn up in the selector and shift the
        // positions.
        VxModelController::getInstance()->clearAllModels();
        // Drops the old controller, and with it any selection held in memory.
        VxPSettingsController::destroyInstance();
        savedSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({folder.path()});
        std::filesystem::create_directories(folder.path() + "data/fonts");
        auto font = addNewModel<VxModelFont>("Labels");
        writeBitmapFont(font->filePath());
        model = addNewModel<VxModelObjectCharacterSelector>("Selector");
        // The attribute called a name in fact holds the id of the font model, as text.
        set<VxAttributeStringList>("Label Name", std::to_string(font->id()));
        set<VxAttributeFloat>("Label Vertical Spacing", 40.0f);
        // The unlock button needs an animation with at least one image; without it there would be
        // no button whose visibility could be checked.
        auto button = addNewModel<VxModelAnimation>("Unlock");
        button->addChild(addNewModel<VxModelObjectImage>("Unlock frame"), true);
        boundAttribute<VxAttributeAnimation>(*model, "Unlock Button")->setValue(button, true);
    }
    void TearDown() override
    {
        // Releases what build() retained before the models and settings are cleared.
        for (engine::Ref* held : holds) {
            held->release();
        }
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        VxPSettingsController::destroyInstance();
        VxModelController::getInstance()->clearAllModels();
        Scene2DGLTest::TearDown();
    }

    // Changes the one shared model. Labels are created with the selector, so a call made after
    // build() shows in the next selector, not in the one already built.
    template <typename A, typename V>
    void set(const char* name, V value)
    {
        boundAttribute<A>(*model, name)->setValue(value, true);
    }
    // The method is given by its option name, such as "kFree". Each call adds one character at the
    // next position.
    static void character(const std::string& name, const std::string& method, float price)
    {
        auto character = addNewModel<VxModelAssetCharacter>(name);
        boundAttribute<VxAttributeStringList>(*character, "Purchase Method")->setValue(method, true);
        boundAttribute<VxAttributeFloat>(*character, "Price")->setValue(price, true);
    }
    VxPObjectCharacterSelector* build()
    {
        VxPObjectCharacterSelector* selector = VxPObjectCharacterSelector::create(model);
        // Keeps the selector beyond the current autorelease pool; TearDown gives the reference
        // back.
        selector->retain();
        holds.push_back(selector);
        return selector;
    }
    // A node that was never created counts as not shown, so one check covers both a missing and a
    // hidden node.
    static bool shown(const engine::Node* node) { return node != nullptr && node->isVisible(); }

    std::vector<std::string> savedSearchPaths;
    std::shared_ptr<VxModelObjectCharacterSelector> model;
    std::vector<engine::Ref*> holds;
};

TEST_F(VxPObjectCharacterSelectorGLTest, ALockedCoinCharacterShowsItsTruncatedPriceOtherMethodsNone)
{
    // A price shows when the method is coins and the price is above zero. "Video" has a price but
    // another method, "Gift" has the method but costs nothing, so "Priced" is the single one to
    // show a label.
    character("Runner", "kFree", 0.0f);
    character("Priced", "kInGameCurrency", 30.9f);
    character("Video", "kRewardedVideos", 30.0f);
    character("Gift", "kInGameCurrency", 0.0f);
    VxPObjectCharacterSelector* selector = build();
    ASSERT_NE(selector->priceLabel(), nullptr);
    ASSERT_NE(selector->nameLabel(), nullptr);
    EXPECT_EQ(selector->priceLabel()->getPosition(), engine::Vec2(0.0f, -70.0f));
    EXPECT_FLOAT_EQ(selector->priceLabel()->getScale(), 0.9f);
    EXPECT_EQ(selector->nameLabel()->getPosition(), engine::Vec2(0.0f, 60.0f));

    // The unlock button follows the lock alone: position 0 is free and so unlocked, the other
    // three are locked and show it whether or not they have a price.
    const struct {
        std::int32_t position;
        bool price;
        bool unlockButton;
    } cases[] = {{0, false, false}, {1, true, true}, {2, false, true}, {3, false, true}};
    const char* const names[] = {"Runner", "Priced", "Video", "Gift"};
    for (const auto& c : cases) {
        selector->moveTo(c.position);
        // A zero step is enough to refresh the visibility after the move.
        selector->update(0.0f);
        EXPECT_EQ(shown(selector->priceLabel()), c.price) << c.position;
        EXPECT_EQ(shown(selector->unlockButton()), c.unlockButton) << c.position;
        EXPECT_EQ(selector->nameLabel()->getString(), names[c.position]);
    }
    selector->moveTo(1);
    // 30.9 is cut to 30; rounding would give 31.
    EXPECT_EQ(selector->priceLabel()->getString(), "30");
}

TEST_F(VxPObjectCharacterSelectorGLTest, WithoutLabelVisibilityThereIsNoNameWithoutAFontNoLabelAtAll)
{
    character("Runner", "kFree", 0.0f);
    // Turns off the name alone: the price label is still created from the same font.
    set<VxAttributeBool>("Label Visibility", false);
    VxPObjectCharacterSelector* selector = build();
    EXPECT_NE(selector->priceLabel(), nullptr);
    EXPECT_EQ(selector->nameLabel(), nullptr);

    // An id meant to match no font model. Label Visibility is back on, so a missing label can be
    // put down to the font.
    set<VxAttributeStringList>("Label Name", "999");
    set<VxAttributeBool>("Label Visibility", true);
    VxPObjectCharacterSelector* fontless = build();
    EXPECT_EQ(fontless->priceLabel(), nullptr);
    EXPECT_EQ(fontless->nameLabel(), nullptr);
    // Has no expectation of its own: the per-frame work must get through with both labels null.
    fontless->update(0.0f);
}

} // namespace
