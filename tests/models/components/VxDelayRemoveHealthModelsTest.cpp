/*
 * Tests the delay, remove and health components: the attribute lines of new models, the
 * independence of clones, and how health and lives become whole numbers. Models come from the
 * class factory through created(), and the shared controller is emptied around each test. Most
 * values are set with setValue; the rounding test instead feeds a packed record to the attribute,
 * so that NaN and huge numbers arrive as stored.
 */
#include "VxComponentModelTesting.h"

#include "core/VxKeyTable.h"
#include "core/VxPackContext.h"
#include "core/attributes/VxAttributeBool.h"
#include "core/attributes/VxAttributeFloat.h"
#include "models/components/VxModelComponentDelay.h"
#include "models/components/VxModelComponentHealth.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using componenttest::created;

namespace {

class VxDelayRemoveHealthModelsTest : public testing::Test {
protected:
    void SetUp() override { VxModelController::getInstance()->clearAllModels(); }
    void TearDown() override { VxModelController::getInstance()->clearAllModels(); }
};

// Stores a number in a float attribute as a model file does: as read, not
// clamped.
void storeAsRead(VxBaseAttribute* attribute, float value)
{
    // The key table has to be installed before keyIdForUnpacking can look up "value". The record
    // is a map with that single entry, and its handle stays alive until the unpacking is done.
    installStandardKeys();
    msgpack::object_handle record = packed([&](auto& p) {
        p.pack_map(1);
        p.pack(keyIdForUnpacking("value"));
        p.pack(value);
    });
    attribute->unpackAttributes(VxPackContext::fromObject(record.get()));
}

} // namespace

TEST_F(VxDelayRemoveHealthModelsTest, FreshModelsListTheirAttributes)
{
    // The suffix shows the lowest and highest float at six digits. As this is a char pointer, the
    // lines below wrap their literal in std::string, because two pointers cannot be added.
    const char* const all = " in [-3.40282e+38, 3.40282e+38]";
    // The lines are compared in order. Animation and sound attributes show only their type, with
    // no value part.
    componenttest::expectGoldenLists({
        {"VxModelComponentDelay",
         {
             "Name: VxAttributeString = \"Delay\"",
             "Self: VxAttribute role 2",
             std::string("Delay: VxAttributeFloat = 0.5") + all,
             "In: VxAttributeBool = false role 1",
             "Reset: VxAttributeBool = false role 1",
             "Out: VxAttributeBool = false role 2",
         }},
        {"VxModelComponentRemove",
         {
             "Name: VxAttributeString = \"Remove\"",
             "Self: VxAttribute role 2",
             "Enabled: VxAttributeBool = false role 1",
         }},
        {"VxModelComponentHealth",
         {
             "Name: VxAttributeString = \"Health\"",
             "Self: VxAttribute role 2",
             "Taking Damage Anim.: VxAttributeAnimation",
             "Taking Damage Sound: VxAttributeSound",
             std::string("Death Delay: VxAttributeFloat = 0") + all,
             std::string("Health: VxAttributeFloat = 1") + all,
             std::string("Lives: VxAttributeFloat = 1") + all,
         }},
    });
}

TEST_F(VxDelayRemoveHealthModelsTest, ADelayCloneHasANewIdAndItsOwnAttributes)
{
    auto delay = created<VxModelComponentDelay>("VxModelComponentDelay");
    // Set to 2 before cloning, away from the default 0.5, so that the copy must take over the
    // value and not just start with a fresh one.
    static_cast<VxAttributeFloat*>(delay->attribute("Delay"))->setValue(2.0f, true);
    auto copy = std::static_pointer_cast<VxModelComponentDelay>(delay->clone(false, false));

    EXPECT_NE(copy->id(), delay->id());
    EXPECT_EQ(describeAttributes(*copy), describeAttributes(*delay));
    // Changing the copy's attributes shows through the copy's getters only.
    static_cast<VxAttributeFloat*>(copy->attribute("Delay"))->setValue(3.0f, true);
    static_cast<VxAttributeBool*>(copy->attribute("In"))->setValue(true, true);
    static_cast<VxAttributeBool*>(copy->attribute("Reset"))->setValue(true, true);
    static_cast<VxAttributeBool*>(copy->attribute("Out"))->setValue(true, true);
    EXPECT_EQ(copy->delay(), 3.0f);
    EXPECT_TRUE(copy->in() && copy->reset() && copy->out());
    // The original keeps 2 and its three flags stay false, although the copy now has 3 and all
    // flags set.
    EXPECT_EQ(delay->delay(), 2.0f);
    EXPECT_FALSE(delay->in() || delay->reset() || delay->out());
}

TEST_F(VxDelayRemoveHealthModelsTest, HealthAndLivesAreCutTowardZero)
{
    // The fractions tell cutting from other roundings: 2.9 gives 2, not 3, and -0.5 gives 0 where
    // rounding down would give -1. NaN must give 0 and 1e20 the largest 32-bit integer; a bare
    // cast of either to an integer is undefined in C++.
    const struct {
        float stored;
        std::int32_t whole;
    } cases[] = {
        {1.0f, 1},
        {2.7f, 2},
        {2.9f, 2},
        {-0.5f, 0},
        {-2.9f, -2},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {1e20f, std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        auto health = created<VxModelComponentHealth>("VxModelComponentHealth");
        storeAsRead(health->attribute("Health"), c.stored);
        storeAsRead(health->attribute("Lives"), c.stored);
        EXPECT_EQ(health->health(), c.whole);
        EXPECT_EQ(health->lives(), c.whole);
        // livesLeft starts at 1 and does not follow the "Lives" attribute, whatever was stored
        // there.
        EXPECT_EQ(health->livesLeft, 1);
    }
}

TEST_F(VxDelayRemoveHealthModelsTest, ACopiedHealthKeepsItsLivesLeft)
{
    auto health = created<VxModelComponentHealth>("VxModelComponentHealth");
    static_cast<VxAttributeFloat*>(health->attribute("Lives"))->setValue(5.0f, true);
    // Three differs from both the initial 1 and the 5 in "Lives", so a clone that reset the
    // counter to either would fail.
    health->livesLeft = 3;
    auto copy = std::static_pointer_cast<VxModelComponentHealth>(health->clone(false, false));
    EXPECT_EQ(copy->livesLeft, 3);
    EXPECT_EQ(copy->lives(), 5);
    // The copy's "Lives" goes to 7 while the original stays at 5, so the attribute is not shared.
    static_cast<VxAttributeFloat*>(copy->attribute("Lives"))->setValue(7.0f, true);
    EXPECT_EQ(copy->lives(), 7);
    EXPECT_EQ(health->lives(), 5);
}
