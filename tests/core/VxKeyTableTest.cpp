/*
 * Checks how stored key tables are decoded, installed and asked for ids and names. Plain text is
 * scrambled with the key stream of a user id, decoded by loadKeyTable into a map from name to id,
 * and installed into state shared by the whole process, which the lookup functions and the
 * VxKeyName objects then read. That state outlives a test, so the fixture installs an empty table
 * before each one.
 */
#include "core/VxKeyTable.h"

#include "VxFormatConstants.h"
#include "support/KeyTableSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace {

class VxKeyTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With an empty table the fixed ids are served, so "value" gives 10 until names are
        // installed. A table left by an earlier test would change the ids the next one sees.
        installKeyTable({});
        setCollectingKeys(false);
        clearCollectedKeyNames();
    }
};

// XOR undoes itself: one pass through the user's stream gives the stored form, and loadKeyTable
// gets the text back with the same stream. The 64 stream bytes repeat, so byte 64 meets stream[0]
// again.
std::string scramble(const std::string& text, const std::string& userId)
{
    std::uint8_t stream[64];
    makeKeyStream(userId, stream);
    std::string stored = text;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        stored[i] = static_cast<char>(static_cast<std::uint8_t>(stored[i]) ^ stream[i % 64]);
    }
    return stored;
}

// Scrambles and loads with one user id, so that the two streams cancel and the result depends on
// the text alone. The size is passed along, so the text may hold zero bytes.
VxKeyMap load(const std::string& text, const std::string& userId = "7")
{
    std::string stored = scramble(text, userId);
    return loadKeyTable(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size(), userId);
}

} // namespace

// A fixed id is a fallback: an installed name gives its own line number, and a missing name gets
// its fixed id only while no installed name holds that number.
TEST_F(VxKeyTableTest, FixedIdsServeOnlyWhileUnresolved)
{
    for (auto [name, id] :
         {std::pair<const char*, int>{"id", 42}, {"Class Name", 33}, {"value", 10}, {"User ID", 50}}) {
        EXPECT_EQ(keyIdForUnpacking(name), id) << name;
    }
    // Neither installed nor among the names with a fixed id.
    EXPECT_EQ(keyIdForUnpacking("Name"), -1);

    // "value" on line 10: the table's id.
    std::vector<std::string> names(12, "");
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = "n" + std::to_string(i);
    }
    names[10] = "value";
    names[3] = "id";
    installKeyNames(names);
    EXPECT_EQ(keyIdForUnpacking("value"), 10);
    EXPECT_EQ(keyIdForUnpacking("id"), 3);
    // Line 10 (and 33) taken by other names, "value" and "Class Name" missing.
    names[10] = "other";
    names.resize(40, "filler");
    for (std::size_t i = 12; i < names.size(); ++i) {
        names[i] = "m" + std::to_string(i);
    }
    // Ids 0 to 39 are now taken, 10 by "other" and 33 by "m33", so the fixed ids of "value" and
    // "Class Name" would name something else.
    installKeyNames(names);
    EXPECT_EQ(keyIdForUnpacking("value"), -1);
    EXPECT_EQ(keyIdForUnpacking("Class Name"), -1);
    // Ids 42 and 50 are still free.
    EXPECT_EQ(keyIdForUnpacking("User ID"), 50);
    EXPECT_EQ(keyIdForUnpacking("id"), 3);
}

// A VxKeyName is made once and kept, so its id has to follow each later install. "value" goes from
// the fixed 10 to 1, to 0 and back to 10, while "other", with no fixed id, falls to -1 whenever it
// is not installed.
TEST_F(VxKeyTableTest, KeyNamesFollowEveryInstalledTable)
{
    static const VxKeyName value("value");
    static const VxKeyName other("other");
    EXPECT_EQ(value.id(), 10);
    EXPECT_EQ(other.id(), -1);
    installKeyNames({"other", "value"});
    EXPECT_EQ(value.id(), 1);
    EXPECT_EQ(other.id(), 0);
    installKeyNames({"value"});
    EXPECT_EQ(value.id(), 0);
    EXPECT_EQ(other.id(), -1);
    installKeyTable({});
    EXPECT_EQ(value.id(), 10);
    EXPECT_EQ(other.id(), -1);
}

// Leading spaces are skipped and reading stops at the first character that is no digit, so "
// 42abc" seeds with 42, and -1 wraps to the largest 32-bit value. Text without a usable number,
// zero included, is seeded by its CRC-32.
TEST_F(VxKeyTableTest, KeyStreamSeedComesFromTheLeadingNumberOrTheCrc)
{
    struct Case {
        const char* userId;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {"12345", 12345u},
        {"  42abc", 42u},
        {"-1", 0xFFFFFFFFu},
        {"abc", 0x352441C2u},         // CRC-32 of "abc"
        {"", 0u},                     // CRC-32 of nothing
        {"0", 0xF4DBDF21u},           // zero: CRC-32 of "0"
        {"99999999999", 0xF1F153CDu}, // out of range: CRC-32 of the text
    };
    for (const Case& c : cases) {
        std::mt19937 generator(c.seed);
        std::uint8_t expected[64];
        for (int i = 0; i < 64; ++i) {
            // One draw per byte, in order, of which the low 8 bits are kept; a draw more or less
            // would shift the bytes after it.
            expected[i] = static_cast<std::uint8_t>(vxformat::kKeyStreamTable[i] ^ (generator() & 0xFFu));
        }
        std::uint8_t stream[64];
        makeKeyStream(c.userId, stream);
        EXPECT_EQ(std::string(stream, stream + 64), std::string(expected, expected + 64)) << '"' << c.userId << '"';
    }
}

// A line break separates names and does not end them, so text ending in one gives a last, empty
// name. A repeated name keeps its first id, but its line still counts: in "a\nb\na\nc" the "c"
// gets 3. A carriage return stays part of the name.
TEST_F(VxKeyTableTest, LinesBecomeNamesNumberedFromZero)
{
    struct Case {
        std::string text;
        VxKeyMap table;
    };
    const Case cases[] = {
        {"a\nb\n", {{"a", 0}, {"b", 1}, {"", 2}}},
        {"a\nb", {{"a", 0}, {"b", 1}}},
        {"a\r\nb\r\n", {{"a\r", 0}, {"b\r", 1}, {"", 2}}},
        {"a\nb\na\nc", {{"a", 0}, {"b", 1}, {"c", 3}}},
        {"\n\nx\n", {{"", 0}, {"x", 2}}},
        {std::string("a\0b\nc", 5), {{std::string("a\0b", 3), 0}, {"c", 1}}},
        {"", {{"", 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.text), c.table) << testing::PrintToString(c.text);
    }
}

// Loading with the wrong user id raises no error here; the names merely come out different.
TEST_F(VxKeyTableTest, LoadingWithAnotherUserIdGivesOtherNames)
{
    std::string stored = scramble("Name\nvalue\n", "12345");
    VxKeyMap table = loadKeyTable(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size(), "54321");
    EXPECT_EQ(table.count("Name"), 0u);
    EXPECT_EQ(load("Name\nvalue\n", "12345").at("value"), 1);
}

// When two names share an id, the reverse lookup gives the one met last in a walk over the table.
// The test finds it by the same walk, so it does not rely on a particular map order.
TEST_F(VxKeyTableTest, InstallBuildsTheReverseMapLaterNameWins)
{
    VxKeyMap table = {{"a", 1}, {"b", 1}, {"c", 2}};
    installKeyTable(table);
    std::string last;
    for (const auto& entry : table) {
        if (entry.second == 1) {
            last = entry.first;
        }
    }
    EXPECT_EQ(keyNameForId(1), last);
    EXPECT_EQ(keyNameForId(2), "c");
    EXPECT_THROW(keyNameForId(3), std::out_of_range);

    // Installing replaces both directions, so neither the old names nor the old ids are found.
    installKeyTable({{"z", 0}});
    EXPECT_EQ(keyIdForUnpacking("a"), -1);
    EXPECT_THROW(keyNameForId(2), std::out_of_range);
}

// Packing does not fall back on fixed ids: "id", which has 42 for unpacking, throws here. The
// exception's text leaves out the name, which is given on stderr only.
TEST_F(VxKeyTableTest, PackingNeedsAnInstalledName)
{
    installKeyNames({"Name", "value"});
    EXPECT_EQ(keyIdForPacking("value"), 1);
    testing::internal::CaptureStderr();
    try {
        keyIdForPacking("id");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "A key is not present");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "A key is not present: id\n");
}
