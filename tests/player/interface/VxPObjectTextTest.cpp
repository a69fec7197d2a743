/*
 * Checks the text a label works out for itself while the game runs, such as a score or the loading
 * counter, and the time and creation of the label widget. The fixture fills the shared score
 * table, and shown() builds a label model from attribute values and asks liveText for its string,
 * so the score cases need no widget. The records are chosen so that a value read from the wrong
 * entry gives a different text.
 */
#include "player/interface/VxPObjectText.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeString.h"
#include "models/objects/VxModelObjectLabel.h"
#include "player/services/VxScoreTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Score labels read a score table of two scenes and the game-wide entry.
class VxPObjectTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        readScores("", "");
        scoresFor("").distance.current = 12.6f;
        // Differs from the sum of the scenes, 3 + 4 = 7, so that a global score taken from this
        // entry would be noticed.
        scoresFor("").points.current = 1000;
        scoresFor("").points.best = 77;
        scoresFor("").coins.total = 5;
        scoresFor("A").points.current = 3;
        scoresFor("B").points.current = 4;
        scoresFor("A").coins.best = 9;
    }
    void TearDown() override { readScores("", ""); }

    static std::string shown(const std::string& world, const std::string& type, const std::string& amount)
    {
        auto model = std::static_pointer_cast<VxModelObjectLabel>(createVxModelObjectLabel());
        // A name the model lacks fails the test with that name, and the null check keeps the run
        // from crashing on it.
        auto set = [&model](const char* name, const std::string& value) {
            auto* attribute = dynamic_cast<VxAttributeString*>(model->attribute(name));
            EXPECT_NE(attribute, nullptr) << name;
            if (attribute)
                attribute->setValue(value, true);
        };
        set("Action", "kScoreVector");
        set("World", world);
        set("Score Type", type);
        set("Amount", amount);
        return VxPObjectText::liveText(*model);
    }
};

} // namespace

TEST_F(VxPObjectTextTest, ScoreTextsChooseTheirRecordGroupAndAmount)
{
    // An empty amount selects the current value. kCurrentWorld reads the entry "" here, where 12.6
    // is shown as 13, while a world's own name reads that scene's record.
    const struct {
        const char* world;
        const char* type;
        const char* amount;
        const char* text;
    } cases[] = {
        {"kCurrentWorld", "kScoreDistance", "", "13"}, // fixed notation without decimals
        {"kGlobal", "kScorePoints", "", "7"},          // the scenes' sum, not the game-wide 1000
        {"kCurrentWorld", "kScorePoints", "kScoreBest", "77"},
        {"kGlobal", "kScoreCoins", "kScoreTotal", "5"},
        {"A", "kScoreCoins", "kScoreBest", "9"},
        {"A", "kScorePoints", "", "3"},
        {"Missing", "kScorePoints", "", "0"},
    };
    for (const auto& c : cases) {
        // Adds the three inputs to a failure message, since every case fails on the same line.
        SCOPED_TRACE(testing::Message() << c.world << " " << c.type << " " << c.amount);
        EXPECT_EQ(shown(c.world, c.type, c.amount), c.text);
    }
    EXPECT_EQ(scoresFor("Missing").points.current, 0);
}

TEST_F(VxPObjectTextTest, AFixedTextLabelHasNoLiveTextAndNoModelMakesNoText)
{
    auto model = std::static_pointer_cast<VxModelObjectLabel>(createVxModelObjectLabel());
    // A label whose Action was not set has no live text.
    EXPECT_EQ(VxPObjectText::liveText(*model), "");
    dynamic_cast<VxAttributeString*>(model->attribute("Action"))->setValue("kLoadingCounter", true);
    EXPECT_EQ(VxPObjectText::liveText(*model), std::to_string(VxModelController::getInstance()->loadingProgress()));
    dynamic_cast<VxAttributeString*>(model->attribute("Action"))->setValue("kCustomVector", true);
    // A null model gives a null widget, not an empty one.
    EXPECT_EQ(VxPObjectText::create(nullptr), nullptr);
    VxPObjectText* text = VxPObjectText::create(model);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->objectType(), 0x40);
    text->update(0.5f);
    EXPECT_FLOAT_EQ(text->time(), 0.5f);
    text->reset();
    EXPECT_FLOAT_EQ(text->time(), 0.0f);
}
