/*
 * Checks the text a score label shows for a world, a record kind and an amount. textFor() puts the
 * three strings on a label model and hands it to the static scoreText(), so no entity or scene is
 * needed. The records come from a score table shared by the whole process, which the test fills
 * through scoresFor() before it asks for texts.
 */
#include "scene3d/entities/VxEntityLabelCc.h"

#include "core/VxScoreEntry.h"
#include "core/attributes/VxAttributeString.h"
#include "core/attributes/VxBaseAttribute.h"
#include "models/objects/VxModelObjectLabel.h"
#include "player/services/VxScoreTable.h"
#include "support/VxModelSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string textFor(const std::string& world, const std::string& type, const std::string& amount)
{
    auto object = makeModel<VxModelObjectLabel>("Score label");
    static_cast<VxAttributeString*>(object->attribute("World"))->setValue(world, true);
    static_cast<VxAttributeString*>(object->attribute("Score Type"))->setValue(type, true);
    static_cast<VxAttributeString*>(object->attribute("Amount"))->setValue(amount, true);
    return VxEntityLabelCc::scoreText(*object);
}

} // namespace

TEST(VxEntityLabelCcTest, ScoreTextsChooseTheRecordKindAndAmount)
{
    scoresFor("Label world A").distance.current = 12.6f;
    scoresFor("Label world A").points.current = 7;
    scoresFor("Label world A").coins.current = 10;
    scoresFor("Label world B").coins.current = 5;
    scoresFor("").coins.best = 42;
    // Read back instead of written as a number, as other worlds in the table may hold coins too;
    // the two set here guarantee at least 10 + 5 = 15.
    const std::int32_t globalCoins = sceneCoinsSum();
    EXPECT_EQ(textFor("Label world A", "kScoreDistance", "kCurrent"), "13");
    EXPECT_EQ(textFor("Label world A", "kScorePoints", ""), "7");
    EXPECT_EQ(textFor("kGlobal", "kScoreCoins", ""), std::to_string(globalCoins));
    EXPECT_GE(globalCoins, 15);
    EXPECT_EQ(textFor("kGlobal", "kScoreCoins", "kScoreBest"), "42");
    // An unknown world shows 0 and has a record from then on.
    EXPECT_EQ(textFor("Label world never played", "kScorePoints", "kScoreTotal"), "0");
}
