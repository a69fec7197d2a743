// The real player runs a behaviour graph of a 3D scene: a key node wired to
// an event node ends the game when the key is typed.

#include "support/TempFolder.h"

// Last: they bring Xlib's macros.
#include "VxPlayerProcess.h"

#include <algorithm>

namespace {

using json = nlohmann::json;

class VxGraphNodesProcess : public playertest::VxPlayerProcess {
protected:
    // Ids the sample's own models leave free.
    static constexpr int kSceneId = 1000;
    static constexpr int kKeyId = 1001;
    static constexpr int kEventId = 1002;

    // The bundled sample game whose Play button opens the 3D scene "Arena"
    // instead of its world; the scene's own container holds a key node for
    // Space whose "Pressed" leads to an event node's "Game Over".
    static json sampleWithGraph()
    {
        json game = sampleLeadingTo(
            {{"class", "VxModelScene"}, {"id", kSceneId}, {"name", "Arena"}, {"children", {kKeyId, kEventId}}},
            kEventId);
        game["models"].push_back(
            {{"class", "VxModelComponentKeyButton"},
             {"id", kKeyId},
             {"name", "Space Key"},
             {"attributes", {{"Button", 0x20}}},
             {"connections", {{"Pressed", json::array({{{"model", kEventId}, {"attribute", "Game Over"}}})}}}});
        game["models"].push_back({{"class", "VxModelComponentEvent"}, {"id", kEventId}, {"name", "End"}});
        return game;
    }
};

} // namespace

TEST_F(VxGraphNodesProcess, TypingTheKeyOfAKeyNodeEndsTheGameOnce)
{
    const Window window = openSampleScene(sampleWithGraph(), "Arena");
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(logText().find("GAME OVER from World3d"), std::string::npos) << logText();
    typeKey(window, XK_space);
    ASSERT_TRUE(waitForLogLine("GAME OVER from World3d")) << logText();
    typeKey(window, XK_space);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(3000)), 0) << logText();
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GAME OVER from World3d"), 1) << logText();
}
