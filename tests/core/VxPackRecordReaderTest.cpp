/*
 * Checks the reader that walks through msgpack records laid one after another in memory. next()
 * moves to the next record and returns false at the end of the data or at a nil, which also logs
 * "end"; damaged data makes it throw. plainRecordEnd answers beforehand where a record ends, with
 * 0 for anything that is not a sound record. Its result can serve as the start offset of another
 * reader.
 */
#include "core/VxPackRecordReader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string packAll(const std::vector<msgpack::object>& objects)
{
    msgpack::sbuffer buffer;
    for (const msgpack::object& object : objects) {
        msgpack::pack(buffer, object);
    }
    return std::string(buffer.data(), buffer.size());
}

// Reads every record, giving their integer values.
std::vector<int> readAll(const std::string& bytes, std::string* logged = nullptr)
{
    // The reader's log goes to the error stream, so it is captured while the records are read.
    testing::internal::CaptureStderr();
    std::vector<int> values;
    VxPackRecordReader reader(bytes.data(), bytes.size());
    while (reader.next()) {
        values.push_back(reader.record().as<int>());
    }
    std::string log = testing::internal::GetCapturedStderr();
    if (logged) {
        *logged = log;
    }
    return values;
}

// Arrays nested 500 deep, each claiming about a million elements, in 3 MB.
std::string nestedClaims()
{
    std::string bytes;
    for (int level = 0; level < 500; ++level) {
        // The five bytes are an array header with a 32-bit count, 0x000f4240, which is 1000000.
        // Each claim is smaller than the 3000000 bytes that follow, so no single one looks
        // impossible.
        bytes += std::string("\xdd\x00\x0f\x42\x40", 5);
    }
    return bytes + std::string(3000000, '\x01');
}

} // namespace

TEST(VxPackRecordReader, ReadsRecordsBackToBackUpToTheEnd)
{
    std::string logged;
    EXPECT_EQ(readAll(packAll({msgpack::object(1), msgpack::object(2), msgpack::object(3)}), &logged),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(logged, "");
    EXPECT_TRUE(readAll("").empty());
    // A null pointer gives no records, even with a length of 10.
    VxPackRecordReader none(nullptr, 10);
    EXPECT_FALSE(none.next());
}

TEST(VxPackRecordReader, ANilEndsTheFileAndWhatFollowsIsIgnored)
{
    // The 0xc1 after the nil would make the reader throw if it went on that far.
    std::string bytes = packAll({msgpack::object(7), msgpack::object(), msgpack::object(8)}) + "\xc1 garbage";
    std::string logged;
    EXPECT_EQ(readAll(bytes, &logged), std::vector<int>{7});
    EXPECT_EQ(logged, "end\n");

    VxPackRecordReader reader(bytes.data(), bytes.size());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(reader.next());
    EXPECT_FALSE(reader.next());
    // Asking again after the end stays false and does not log a second "end".
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "end\n");
}

TEST(VxPackRecordReader, DamagedDataThrowsTheLibrarysErrors)
{
    // Each case starts with this sound record, so the error has to come from the second call to
    // next() and not before.
    const std::string good = packAll({msgpack::object(5)});
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The "abc" stands in a literal of its own because its letters are hex digits and would
    // otherwise be taken into the escape before it.
    const Case cases[] = {
        {"cut short", good + std::string("\x92\x01", 2)},
        {"reserved byte", good + std::string("\xc1", 1)},
        // An array that claims 4294967295 elements in a few bytes must not be
        // allocated.
        {"huge array", good + std::string("\xdd\xff\xff\xff\xff\x01\x02", 7)},
        {"huge map", good + std::string("\xdf\xff\xff\xff\xff\x01\x02", 7)},
        {"huge text", good + std::string("\xdb\xff\xff\xff\xff"
                                         "abc",
                                         8)},
        {"too deep", good + std::string(VxPackRecordReader::kMaxDepth + 1, '\x91') + std::string("\x01", 1)},
        // Claims nested in each other, each within the bytes that remain,
        // that together would take gigabytes.
        {"nested claims", good + nestedClaims()},
        {"long text inside", good + std::string("\x91\xdb\x00\x10\x00\x00"
                                                "abc",
                                                9)},
        {"a map's last value missing", good + std::string("\x82\x01\x02\x03", 4)},
    };
    for (const Case& c : cases) {
        VxPackRecordReader reader(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(reader.next()) << c.what;
        EXPECT_EQ(reader.record().as<int>(), 5) << c.what;
        // What the reader throws for is no plainly sound record, and looking
        // does not throw.
        EXPECT_EQ(VxPackRecordReader::plainRecordEnd(c.bytes.data(), c.bytes.size(), reader.offset()), 0u) << c.what;
        EXPECT_ANY_THROW(reader.next()) << c.what;
    }
}

TEST(VxPackRecordReader, FindsWhereEachSoundRecordEndsAndReadsFromThere)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    // The long text needs a header with a wider length, and the second key has an empty list, so
    // the end depends on reading the headers rightly.
    packer.pack(std::map<int, std::vector<std::string>>{{1, {"a", std::string(300, 'b')}}, {2, {}}});
    const std::size_t second = buffer.size();
    packer.pack(7);
    const std::size_t nil = buffer.size();
    packer.pack_nil();
    packer.pack(9);
    const std::string bytes(buffer.data(), buffer.size());

    EXPECT_EQ(VxPackRecordReader::plainRecordEnd(bytes.data(), bytes.size(), 0), second);
    EXPECT_EQ(VxPackRecordReader::plainRecordEnd(bytes.data(), bytes.size(), second), nil);
    // A nil ends a file: no record.
    EXPECT_EQ(VxPackRecordReader::plainRecordEnd(bytes.data(), bytes.size(), nil), 0u);
    EXPECT_EQ(VxPackRecordReader::plainRecordEnd(bytes.data(), bytes.size(), bytes.size()), 0u);
    EXPECT_EQ(VxPackRecordReader::plainRecordEnd(nullptr, 0, 0), 0u);

    VxPackRecordReader reader(bytes.data(), bytes.size(), second);
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.record().as<int>(), 7);
    // The offset counts from the start of the data, not from where this reader began.
    EXPECT_EQ(reader.offset(), nil);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "end\n");
}

TEST(VxPackRecordReader, ReadsEveryKindOfValueAndTheDeepestRecords)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    // The three pairs use a text, a negative number and an extension as keys, with an array of
    // doubles, a binary and 2 to the 40th as values.
    packer.pack_map(3);
    packer.pack(std::string(300, 't'));
    packer.pack(std::vector<double>{1.5, -2.25});
    packer.pack(-70000);
    packer.pack_bin(3);
    packer.pack_bin_body("bin", 3);
    packer.pack_ext(2, 7);
    packer.pack_ext_body("ex", 2);
    packer.pack(std::uint64_t(1) << 40);
    // One array less than kMaxDepth, with the number as the innermost level. The case that is too
    // deep above has kMaxDepth + 1 arrays.
    const std::string deep = std::string(VxPackRecordReader::kMaxDepth - 1, '\x91') + std::string("\x05", 1);
    const std::string bytes = std::string(buffer.data(), buffer.size()) + deep;
    VxPackRecordReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(reader.next());
    EXPECT_EQ(reader.record().via.map.size, 3u);
    ASSERT_TRUE(reader.next());
    const msgpack::object* inner = &reader.record();
    for (std::size_t level = 1; level < VxPackRecordReader::kMaxDepth; ++level) {
        ASSERT_EQ(inner->type, msgpack::type::ARRAY);
        inner = &inner->via.array.ptr[0];
    }
    EXPECT_EQ(inner->as<int>(), 5);
    // Here the data ends without a nil, which is a normal end as well.
    EXPECT_FALSE(reader.next());
}
