/*
 * Checks VxPackContext, which gathers named values into a msgpack map keyed by integer ids and
 * reads such maps back. Names become ids through a key table that the fixture installs before each
 * test. Writing needs a zone, while a context for reading can do without one. In collecting mode
 * put() notes the names and stores no values. When a key comes twice, the first value stays, in
 * writing, in reading and when one record is read into another.
 */
#include "core/VxPackContext.h"

#include "core/VxKeyTable.h"
#include "engine/math/Vec2.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class VxPackContextTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The mode, the collected names and the key table live outside the context, so each test
        // sets them anew. "a" gets the id 0, which is why the nested context below prints as
        // {0:7}.
        setCollectingKeys(false);
        clearCollectedKeyNames();
        installKeyNames({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"});
    }
    void TearDown() override { setCollectingKeys(false); }

    msgpack::zone zone;
};

} // namespace

TEST_F(VxPackContextTest, EveryValueKindBecomesItsMessagePackType)
{
    VxPackContext context(&zone);
    context.put("a", std::int32_t{-5});
    // A signed number that is not negative takes the unsigned type, so -5 and 5 end up with
    // different types.
    context.put("b", std::int32_t{5});
    context.put("c", std::uint32_t{4000000000u});
    context.put("d", 1.5f);
    context.put("e", 2.5);
    context.put("f", true);
    context.put("g", "text");
    context.put("h", std::unordered_map<std::string, std::string>{{"k", "v"}});
    context.put("i", std::vector<std::uint32_t>{1, 2});
    context.put("j", std::vector<engine::Vec2>{{1, 2}, {3, 4}});
    context.put("k", std::vector<std::string>{"x", "y"});
    // A nested context is written with ids as its keys, whereas the map of strings under "h" keeps
    // its text keys.
    VxPackContext nested(&zone);
    nested.put("a", 7);
    context.put("l", nested);
    context.put("m", std::vector<msgpack::object>{msgpack::object(3), msgpack::object(std::string("s"), zone)});
    context.put("n", std::unordered_map<std::uint32_t, std::string>{{5, "link"}});

    msgpack::object_handle handle = reread(context.toObject());
    VxPackContext read = VxPackContext::fromObject(handle.get());
    struct Case {
        const char* name;
        msgpack::type::object_type type;
        std::string text;
    };
    const Case cases[] = {
        {"a", msgpack::type::NEGATIVE_INTEGER, "-5"},
        {"b", msgpack::type::POSITIVE_INTEGER, "5"},
        {"c", msgpack::type::POSITIVE_INTEGER, "4000000000"},
        {"d", msgpack::type::FLOAT32, "1.5"},
        {"e", msgpack::type::FLOAT64, "2.5"},
        {"f", msgpack::type::BOOLEAN, "true"},
        {"g", msgpack::type::STR, "\"text\""},
        {"h", msgpack::type::MAP, "{\"k\":\"v\"}"},
        {"i", msgpack::type::ARRAY, "[1,2]"},
        {"j", msgpack::type::ARRAY, "[[1,2],[3,4]]"},
        {"k", msgpack::type::ARRAY, "[\"x\",\"y\"]"},
        {"l", msgpack::type::MAP, "{0:7}"},
        {"m", msgpack::type::ARRAY, "[3,\"s\"]"},
        {"n", msgpack::type::MAP, "{5:\"link\"}"},
    };
    for (const Case& c : cases) {
        const msgpack::object* entry = read.find(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->type, c.type) << c.name;
        // Printing the object compares whole nested values in one step, in the JSON-like form that
        // msgpack's stream operator writes.
        std::ostringstream text;
        text << *entry;
        EXPECT_EQ(text.str(), c.text) << c.name;
    }
    // Numbers of point lists are float32 objects (msgpack-c itself writes
    // integral floats as integers, which readers accept).
    EXPECT_EQ(context.find("j")->via.array.ptr[0].via.array.ptr[0].type, msgpack::type::FLOAT32);
}

TEST_F(VxPackContextTest, FirstValueOfANameStays)
{
    VxPackContext context(&zone);
    context.put("a", 1);
    context.put("a", "second");
    std::uint32_t value = 0;
    // Had the text replaced the number, reading it as an unsigned number would throw.
    EXPECT_TRUE(context.get("a", value));
    EXPECT_EQ(value, 1u);
}

TEST_F(VxPackContextTest, PuttingNeedsAZoneAlsoWhileCollecting)
{
    VxPackContext reading;
    // The zone is checked before the mode is looked at, so the error is the same in both modes and
    // no name is collected on the way.
    for (bool collecting : {false, true}) {
        setCollectingKeys(collecting);
        // Caught by hand because the message is checked as well as the type.
        try {
            reading.put("a", 1);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "Zone not set");
        }
    }
    EXPECT_THROW(reading.zone(), std::logic_error);
    EXPECT_TRUE(collectedKeyNames().empty());
}

TEST_F(VxPackContextTest, CollectingRecordsNamesOnly)
{
    setCollectingKeys(true);
    VxPackContext context(&zone);
    // Collecting accepts a name that has no id yet, so names can be gathered before a table holds
    // them.
    context.put("not in the table", 1);
    context.put("a", "x");
    EXPECT_TRUE(context.isEmpty());
    EXPECT_EQ(collectedKeyNames(), (std::set<std::string>{"a", "not in the table"}));
}

TEST_F(VxPackContextTest, ReadingARecordNeedsAMapWithUnsignedKeys)
{
    msgpack::object_handle duplicates = msgpack::unpack("\x82\x01\x05\x01\x06", 5); // {1: 5, 1: 6}
    VxPackContext record = VxPackContext::fromObject(duplicates.get());
    ASSERT_NE(findIntKey(record, 1), nullptr);
    EXPECT_EQ(findIntKey(record, 1)->as<int>(), 5);
    EXPECT_EQ(findIntKey(record, 2), nullptr);

    // The last key is 4294967296, one more than 32 bits hold; cut to 32 bits it would pass for the
    // key 0, so it has to be refused.
    const std::string malformed[] = {
        std::string("\x92\x01\x02", 3),                                  // an array
        std::string("\x81\xa1x\x01", 4),                                 // a text key
        std::string("\x81\xff\x01", 3),                                  // a negative key
        std::string("\x81\xcf\x00\x00\x00\x01\x00\x00\x00\x00\x01", 11), // a key beyond 32 bits
    };
    for (const std::string& bytes : malformed) {
        // The length is passed along because the last record contains zero bytes.
        msgpack::object_handle handle = msgpack::unpack(bytes.data(), bytes.size());
        EXPECT_THROW(VxPackContext::fromObject(handle.get()), msgpack::type_error);
    }
}

TEST_F(VxPackContextTest, SmallAndLargeRecordsKeepTheirOrderAndTheFirstOfARepeatedKey)
{
    // Large records are looked up through an index: the same answers.
    for (const std::uint32_t size : {5u, 16u, 17u, 300u}) {
        // Keys counting down, then the first quarter of them again.
        msgpack::object_handle handle = packed([&](msgpack::packer<msgpack::sbuffer>& packer) {
            // For size 5 this makes 6 pairs: the keys 5, 4, 3, 2, 1 with the values 0 to 4, then
            // the key 5 again with 1000, which must be dropped.
            packer.pack_map(size + size / 4);
            for (std::uint32_t i = 0; i < size; ++i) {
                packer.pack(size - i);
                packer.pack(i);
            }
            for (std::uint32_t i = 0; i < size / 4; ++i) {
                packer.pack(size - i);
                packer.pack(1000 + i);
            }
        });
        VxPackContext record = VxPackContext::fromObject(handle.get());
        ASSERT_EQ(record.entries().size(), size) << size;
        std::uint32_t i = 0;
        for (const VxPackContext::Entry& entry : record.entries()) {
            EXPECT_EQ(entry.first, static_cast<std::int32_t>(size - i)) << size;
            EXPECT_EQ(entry.second.as<std::uint32_t>(), i) << size;
            ++i;
        }
        for (std::uint32_t key = 1; key <= size; ++key) {
            const msgpack::object* found = findIntKey(record, static_cast<std::int32_t>(key));
            ASSERT_NE(found, nullptr) << size << " " << key;
            // Keys count down while values count up, so each pair adds up to size: with 17
            // entries, key 3 holds 14.
            EXPECT_EQ(found->as<std::uint32_t>(), size - key) << size;
        }
        EXPECT_EQ(findIntKey(record, 0), nullptr) << size;

        // A nested record read into this one: its own entries stay, the new
        // ones are found.
        msgpack::object_handle outer = packed([&](msgpack::packer<msgpack::sbuffer>& packer) {
            packer.pack_map(1);
            packer.pack(keyIdForUnpacking("a"));
            packer.pack_map(2);
            packer.pack(1);
            packer.pack(99999);
            packer.pack(size + 1);
            packer.pack(42);
        });
        // Reading into a record that already has entries adds to it. Key 1 is taken, so 99999 is
        // dropped; key size + 1 is new and brings the count to size + 1.
        ASSERT_TRUE(VxPackContext::fromObject(outer.get()).get("a", record));
        EXPECT_EQ(record.entries().size(), size + 1) << size;
        EXPECT_EQ(findIntKey(record, 1)->as<std::uint32_t>(), size - 1) << size;
        ASSERT_NE(findIntKey(record, static_cast<std::int32_t>(size + 1)), nullptr) << size;
        EXPECT_EQ(findIntKey(record, static_cast<std::int32_t>(size + 1))->as<int>(), 42) << size;
    }

    // Packing many names: the first value of each stays.
    std::vector<std::string> names;
    // Forty names exceed the 16 entries of a small record, so the writing side is tested at the
    // large size too. The second round offers 100 to 139 under the same names, and none of these
    // may be stored.
    for (int i = 0; i < 40; ++i) {
        names.push_back("k" + std::to_string(i));
    }
    installKeyNames(names);
    VxPackContext context(&zone);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40; ++i) {
            context.put(names[i], round * 100 + i);
        }
    }
    EXPECT_EQ(context.entries().size(), 40u);
    for (int i = 0; i < 40; ++i) {
        std::int32_t value = -1;
        EXPECT_TRUE(context.get(names[i], value));
        EXPECT_EQ(value, i);
    }
}

TEST_F(VxPackContextTest, GetLeavesTheValueWhenAbsentAndRefusesWrongTypes)
{
    VxPackContext context(&zone);
    context.put("a", "text");
    context.put("b", 3);
    VxPackContext record = VxPackContext::fromObject(context.toObject());
    std::uint32_t value = 9;
    EXPECT_FALSE(record.get("c", value));
    // A name without an id counts as absent when reading and does not throw. The 9 set beforehand
    // shows that neither miss touched the output.
    EXPECT_FALSE(record.get("no id", value));
    EXPECT_EQ(value, 9u);
    EXPECT_THROW(record.get("a", value), msgpack::type_error);
    // The entry exists but is the number 3, and a nested context can only be read from a map.
    VxPackContext nested;
    EXPECT_THROW(record.get("b", nested), msgpack::type_error);
}

TEST_F(VxPackContextTest, StringVectorsFromStrAndBinOnly)
{
    msgpack::object_handle texts = msgpack::unpack("\x92\xa1x\xc4\x01y", 6); // ["x", bin "y"]
    EXPECT_EQ(unpackStringVector(texts.get()), (std::vector<std::string>{"x", "y"}));
    // The second element is the number 1; one element that is neither text nor binary makes the
    // whole array fail.
    msgpack::object_handle mixed = msgpack::unpack("\x92\xa1x\x01", 4);
    EXPECT_THROW(unpackStringVector(mixed.get()), msgpack::type_error);
    msgpack::object_handle notArray = msgpack::unpack("\xa1x", 2);
    EXPECT_THROW(unpackStringVector(notArray.get()), msgpack::type_error);
}
