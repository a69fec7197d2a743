// The loading screen keeps its frames while a large game loads: the loader's
// helper threads leave the main thread and the renderer room.

#include "VxPlayerProcess.h"

#include <cstdio>
#include <fstream>
#include <thread>

namespace {

using json = nlohmann::json;
using playertest::kSanitized;
using playertest::kSlowdown;

constexpr std::uint32_t kModels = 100000;
constexpr std::uint32_t kRecordsPerFile = 1000;
constexpr double kLongestFrameMs = 33.0;

// The 1-minute load average of the machine; -1 when it cannot be read.
double loadAverage()
{
    double average = -1;
    std::ifstream("/proc/loadavg") >> average;
    return average;
}

class VxLoadingFrames : public playertest::VxPlayerProcess {};

} // namespace

TEST_F(VxLoadingFrames, NoLoadingScreenFrameOfALargeGameIsLongerThan33Ms)
{
    json models = json::array();
    models.push_back({{"class", "VxModelGeneralSettings"},
                      {"id", 1},
                      {"attributes", {{"Application Name", "Frames Test"}, {"Orientation", 0}}}});
    models.push_back({{"class", "VxModelScreenStart"}, {"id", 2}, {"name", "Start"}});
    for (std::uint32_t i = 0; i < kModels; ++i) {
        models.push_back({{"class", "VxModelSprite"},
                          {"id", 100 + i},
                          {"name", "Sprite " + std::to_string(i)},
                          {"file", i / kRecordsPerFile}});
    }
    writeGame({{"models", models}});
    // Read before the player adds its own threads to it.
    const double average = loadAverage();
    start();
    const std::string prefix = "[VxPAppDelegate] loading screen frames: ";
    ASSERT_TRUE(waitForLogLine(prefix, true, std::chrono::seconds(120 * kSlowdown)));
    const std::vector<std::string> lines = logLines();
    const std::string& line = lines[find(lines, prefix, 0, true)];
    std::size_t frames = 0;
    double longest = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + prefix.size(), "%zu, longest: %lf ms", &frames, &longest), 2) << line;
    EXPECT_EQ(find(lines, "End loading data"), find(lines, prefix, 0, true) + 1) << logText();
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::seconds(20 * kSlowdown)), 0);

    const unsigned cores = std::thread::hardware_concurrency();
    const std::string figures = std::to_string(frames) + " frames, longest " + std::to_string(longest) +
                                " ms, load average " + std::to_string(average) + " on " + std::to_string(cores) +
                                " cores";
    RecordProperty("loading_frames", figures);
    // The bound says something only where the machine has room for the
    // player: not in a sanitized build, nor while other work keeps more than
    // half the cores busy.
    if (kSanitized || average < 0 || average > cores / 2.0) {
        GTEST_SKIP() << "the machine is too busy to judge the frames: " << figures;
    }
    EXPECT_LE(longest, kLongestFrameMs) << figures;
}
