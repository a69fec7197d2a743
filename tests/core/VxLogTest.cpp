/*
 * Checks the line logger by what it writes to stderr: the added line break, the cut of long lines,
 * the handling of format arguments, and whole lines from two threads at once.
 */
#include "core/VxLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Threads started in the body have to end before it returns, or their output could miss the
// capture.
std::string captureLog(const std::function<void()>& body)
{
    testing::internal::CaptureStderr();
    body();
    return testing::internal::GetCapturedStderr();
}

} // namespace

TEST(VxLog, WritesOneLineWithItsBreak)
{
    EXPECT_EQ(captureLog([] { log("[VxTest] value %d", 42); }), "[VxTest] value 42\n");
}

TEST(VxLog, CutsLongLinesTo254Characters)
{
    std::string longText(1000, 'x');
    std::string out = captureLog([&] { log("%s", longText.c_str()); });
    // The break comes on top of the cut: 1000 characters give 254 and a "\n".
    EXPECT_EQ(out, std::string(254, 'x') + "\n");
}

TEST(VxLog, PercentSignsInArgumentsStayLiteral)
{
    EXPECT_EQ(captureLog([] { log("%s", "100% %s %d"); }), "100% %s %d\n");
}

TEST(VxLog, LinesFromTwoThreadsNeverInterleave)
{
    std::string out = captureLog([] {
        auto writer = [](char c) {
            std::string text(200, c);
            for (int i = 0; i < 200; ++i) {
                log("%s", text.c_str());
            }
        };
        std::thread a(writer, 'a');
        std::thread b(writer, 'b');
        a.join();
        b.join();
    });
    // Walks the output break by break. A line of 200 stays below the cut, so another length or a
    // mix of letters means that two writes ran into each other.
    std::size_t start = 0;
    int lines = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        std::string line = out.substr(start, end - start);
        ASSERT_EQ(line.size(), 200u);
        EXPECT_TRUE(line == std::string(200, 'a') || line == std::string(200, 'b'));
        start = end + 1;
        ++lines;
    }
    EXPECT_EQ(lines, 400);
}
