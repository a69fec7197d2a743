// The real player opens a 2D world that its start screen leads to: the
// world's node is opened as a world, its sections are laid and its frames
// run.

#include "VxPlayerProcess.h"

#include <algorithm>

namespace {

using json = nlohmann::json;

class VxOpenWorldProcess : public playertest::VxPlayerProcess {};

} // namespace

TEST_F(VxOpenWorldProcess, AStartScreenLinkedToAWorldNodeOpensTheWorldAndItsFramesRun)
{
    writeGame(json::parse(R"({
  "models": [
    {"class": "VxModelGeneralSettings", "id": 1, "attributes": {"Application Name": "World Test", "Orientation": 1}},
    {"class": "VxModelScreenStart", "id": 2, "name": "Start",
     "connections": {"Load": [{"model": 4, "attribute": "Load"}]}},
    {"class": "VxModelScreenScene", "id": 3, "name": "Field", "attributes": {"Key": "Field"}, "children": [5]},
    {"class": "VxNodeScene", "id": 4, "name": "Field", "children": [3]},
    {"class": "VxModelLevelSection", "id": 5, "name": "First", "attributes": {"Width": 600}}
  ]
})"));
    start();
    ASSERT_TRUE(waitForLogLine("[VxNavigationController] open 2D world: Field"));
    ASSERT_NE(waitForWindow("World Test"), 0u);
    // The world's frames run.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(hasExited()) << logText();
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(2000)), 0) << logText();

    const std::vector<std::string> lines = logLines();
    const int opened = find(lines, "[VxNavigationController] open 2D world: Field");
    ASSERT_GE(opened, 0);
    EXPECT_GE(find(lines, "add level section: 5", opened), 0) << logText();
    EXPECT_GE(find(lines, "updaing object creation queue", opened), 0) << logText();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[VxNavigationController] open 2D world: Field"), 1);
}
