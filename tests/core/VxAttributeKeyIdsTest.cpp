/*
 * Checks that an attribute key's id is the one the current key table gives its name, whatever was
 * asked before for the same type hash and position. The lookups run in a fixed order against one
 * table, then against a reordered table, then against an empty one, so an answer remembered from
 * an earlier call would show up as a wrong id.
 */
#include "core/VxAttributeKeyIds.h"

#include "core/VxKeyTable.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

TEST(VxAttributeKeyIds, GiveTheTableIdOfTheNameAtEachPosition)
{
    // A name's id is its index in this list: "Name" 0, "Position" 1, "Play" 2, "Load" 3.
    installKeyNames({"Name", "Position", "Play", "Load"});
    constexpr std::uint32_t kButton = 0x12345678u;
    constexpr std::uint32_t kScreen = 0x9abcdef0u;
    // Another name at a position (a link named after its button), another
    // class, unknown names, a new table: always the table's answer.
    const struct {
        std::uint32_t typeHash;
        std::size_t position;
        const char* name;
        std::int32_t id;
    } lookups[] = {
        {kButton, 0, "Name", 0}, {kButton, 1, "Play", 2},     {kButton, 1, "Play", 2}, {kButton, 1, "Load", 3},
        {kButton, 1, "Play", 2}, {kButton, 5, "Other", -1},   {kScreen, 0, "Load", 3}, {kScreen, 1, "Name", 0},
        {kButton, 0, "Name", 0}, {kButton, 2, "Position", 1},
    };
    // Order matters: (kButton, 1) is asked for "Play" twice, then "Load", then "Play" again, so a
    // reply kept by position alone would fail.
    for (const auto& lookup : lookups) {
        EXPECT_EQ(VxAttributeKeyIds::idOf(lookup.typeHash, lookup.position, lookup.name), lookup.id) << lookup.name;
    }
    // "Name" moves from 0 to 1, "Play" from 2 to 0, and "Load" is gone, giving -1.
    installKeyNames({"Play", "Name"});
    EXPECT_EQ(VxAttributeKeyIds::idOf(kButton, 0, "Name"), 1);
    EXPECT_EQ(VxAttributeKeyIds::idOf(kButton, 1, "Play"), 0);
    EXPECT_EQ(VxAttributeKeyIds::idOf(kScreen, 0, "Load"), -1);
    installKeyTable({});
    EXPECT_EQ(VxAttributeKeyIds::idOf(kButton, 0, "Name"), -1);
}
