#include "core/VxPackRecordReader.h"

#include <gtest/gtest.h>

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

}  // namespace

TEST(VxPackRecordReader, ReadsRecordsBackToBackUpToTheEnd)
{
    std::string logged;
    EXPECT_EQ(readAll(packAll({msgpack::object(1), msgpack::object(2), msgpack::object(3)}), &logged),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(logged, "");
    EXPECT_TRUE(readAll("").empty());
    VxPackRecordReader none(nullptr, 10);
    EXPECT_FALSE(none.next());
}

TEST(VxPackRecordReader, ANilEndsTheFileAndWhatFollowsIsIgnored)
{
    std::string bytes = packAll({msgpack::object(7), msgpack::object(), msgpack::object(8)}) + "\xc1 garbage";
    std::string logged;
    EXPECT_EQ(readAll(bytes, &logged), std::vector<int>{7});
    EXPECT_EQ(logged, "end\n");

    VxPackRecordReader reader(bytes.data(), bytes.size());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(reader.next());
    EXPECT_FALSE(reader.next());
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "end\n");
}

TEST(VxPackRecordReader, DamagedDataThrowsTheLibrarysErrors)
{
    const std::string good = packAll({msgpack::object(5)});
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut short", good + std::string("\x92\x01", 2)},
        {"reserved byte", good + std::string("\xc1", 1)},
        // An array that claims 4294967295 elements in a few bytes must not be
        // allocated.
        {"huge array", good + std::string("\xdd\xff\xff\xff\xff\x01\x02", 7)},
        {"huge map", good + std::string("\xdf\xff\xff\xff\xff\x01\x02", 7)},
        {"huge text", good + std::string("\xdb\xff\xff\xff\xff" "abc", 8)},
        {"too deep", good + std::string(200, '\x91') + std::string("\x01", 1)},
    };
    for (const Case& c : cases) {
        VxPackRecordReader reader(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(reader.next()) << c.what;
        EXPECT_EQ(reader.record().as<int>(), 5) << c.what;
        EXPECT_ANY_THROW(reader.next()) << c.what;
    }
}
