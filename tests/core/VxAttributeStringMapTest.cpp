/*
 * Checks an attribute that holds a map of strings, from its empty start through reading, writing,
 * cloning and key collection. The fixture puts a new attribute on a new model for each test, and
 * the inherited read and write helpers carry records in and out of it. A record either replaces
 * the whole map or, when it lacks the value or is malformed, leaves the map as it was.
 */
#include "core/attributes/VxAttributeStringMap.h"
#include "support/VxAttributeFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using TextMap = std::unordered_map<std::string, std::string>;

class VxAttributeStringMapTest : public VxAttributeFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the attribute is built on its model.
        VxAttributeFixture::SetUp();
        map = new VxAttributeStringMap("FieldMap", model.get());
    }

    VxAttributeStringMap* map = nullptr;
};

} // namespace

TEST_F(VxAttributeStringMapTest, StartsEmptyWithItsClassName)
{
    EXPECT_TRUE(map->value().empty());
    EXPECT_EQ(map->className(), "VxAttributeStringMap");
    EXPECT_EQ(map->connectionType(), kConnectionNone);
    EXPECT_EQ(map->variable(), 0);
}

// Three stored pairs give two entries: "appId" is first "first" and then "second", and the later
// one stays. The "key" pair is packed as bin on both sides, which reads as text like str does. The
// "old" entry is gone, since reading replaces and does not merge.
TEST_F(VxAttributeStringMapTest, StoredMapReplacesTheWholeMapAndTheLastDuplicateWins)
{
    map->value() = {{"old", "gone"}};
    read(map, [&](auto& p) {
        p.pack_map(1);
        p.pack(key("value"));
        p.pack_map(3);
        p.pack(std::string("appId"));
        p.pack(std::string("first"));
        p.pack_bin(3);
        p.pack_bin_body("key", 3);
        p.pack_bin(5);
        p.pack_bin_body("bytes", 5);
        p.pack(std::string("appId"));
        p.pack(std::string("second"));
    });
    EXPECT_EQ(map->value(), (TextMap{{"appId", "second"}, {"key", "bytes"}}));
}

TEST_F(VxAttributeStringMapTest, AbsentValueKeepsTheMap)
{
    map->value() = {{"kept", "yes"}};
    read(map, [](auto& p) { p.pack_map(0); });
    EXPECT_EQ(map->value(), (TextMap{{"kept", "yes"}}));
}

// A bad key or value anywhere in the stored map raises type_error and must leave the attribute's
// map untouched, so no half-read map is left behind.
TEST_F(VxAttributeStringMapTest, MalformedValuesAreTypeErrors)
{
    const std::map<std::string, VxPackWriter> cases = {
        {"not a map", [](auto& p) { p.pack(std::string("a=b")); }},
        {"number key",
         [](auto& p) {
             p.pack_map(1);
             p.pack(1);
             p.pack(std::string("v"));
         }},
        {"number value",
         [](auto& p) {
             p.pack_map(1);
             p.pack(std::string("k"));
             p.pack(2.5);
         }},
        {"nil value",
         [](auto& p) {
             p.pack_map(1);
             p.pack(std::string("k"));
             p.pack_nil();
         }},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        // Set again in every round, so each case proves for itself that the failed read kept the
        // map.
        map->value() = {{"kept", "yes"}};
        EXPECT_THROW(read(map,
                          [&](auto& p) {
                              p.pack_map(1);
                              p.pack(key("value"));
                              value(p);
                          }),
                     msgpack::type_error);
        EXPECT_EQ(map->value(), (TextMap{{"kept", "yes"}}));
    }
}

// The empty string under "b" must survive the round trip as an entry of its own and not be dropped
// as absent.
TEST_F(VxAttributeStringMapTest, WritesAndReadsBackWithOverriddenAndClonesCopyTheMap)
{
    map->value() = {{"a", "1"}, {"b", ""}};
    map->setOverridden(true);
    VxPackContext written = write(map);
    auto copy = VxTestModel::create("Copy");
    auto* readBack = new VxAttributeStringMap("FieldMap", copy.get());
    readBack->unpackAttributes(written);
    EXPECT_EQ(readBack->value(), map->value());
    EXPECT_TRUE(readBack->overridden());

    VxBaseAttribute* clone = map->clone("Other", copy.get());
    // Stops the test on a wrong type, since the static_casts below are valid only if the clone
    // really is this class.
    ASSERT_EQ(clone->typeHash(), VxAttributeStringMap::staticTypeHash());
    EXPECT_EQ(static_cast<VxAttributeStringMap*>(clone)->value(), map->value());
    EXPECT_EQ(clone->model(), copy.get());
    // Clearing the original while the clone keeps both entries shows that the two do not share one
    // map.
    map->value().clear();
    EXPECT_EQ(static_cast<VxAttributeStringMap*>(clone)->value().size(), 2u);
}

TEST_F(VxAttributeStringMapTest, CollectsValueAndOverridden)
{
    // The collected names are shared by the whole program, so they are cleared before the check
    // and again after it to keep tests apart.
    clearCollectedKeyNames();
    map->collectKeys();
    EXPECT_EQ(collectedKeyNames().count("value"), 1u);
    EXPECT_EQ(collectedKeyNames().count("overridden"), 1u);
    clearCollectedKeyNames();
}
