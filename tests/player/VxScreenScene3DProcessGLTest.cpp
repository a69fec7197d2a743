// The real player opens a 3D scene from a menu button: the scene opens its
// head-up display through its "UI" link, runs its frames and ends through
// its destructor when the player is stopped.

#include "support/TempFolder.h"

// Last: they bring Xlib's macros.
#include "VxPlayerProcess.h"

#include <algorithm>

namespace {

using json = nlohmann::json;

class VxOpenScene3DProcess : public playertest::VxPlayerProcess {
protected:
    // The bundled sample game whose Play button opens the 3D scene "Arena"
    // instead of its world; the scene's "UI" leads to the sample's HUD.
    // An id the sample's own models leave free.
    static constexpr int kSceneId = 1000;
};

} // namespace

TEST_F(VxOpenScene3DProcess, AMenuButtonOpensTheSceneWithItsHudAndSigtermEndsItInOrder)
{
    const json scene = {{"class", "VxModelScene"},
                        {"id", kSceneId},
                        {"name", "Arena"},
                        {"connections", {{"UI", json::array({{{"model", 52}, {"attribute", "Load"}}})}}}};
    ASSERT_NE(openSampleScene(sampleLeadingTo(scene, kSceneId), "Arena"), 0u);
    ASSERT_TRUE(waitForLogLine("[VxServices] Screen On Enter: HUD")) << logText();
    // The scene's frames run.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_FALSE(hasExited()) << logText();
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(3000)), 0) << logText();

    const std::vector<std::string> lines = logLines();
    const int opened = find(lines, "[VxNavigationController] open 3D scene: Arena");
    ASSERT_GE(opened, 0);
    EXPECT_GE(find(lines, "[VxServices] Screen On Enter: HUD", opened), 0) << logText();
    EXPECT_GE(find(lines, "Scene 3D dealloc", opened), 0) << logText();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Scene 3D dealloc"), 1) << logText();
    EXPECT_EQ(logText().find("objects left"), std::string::npos) << logText();
}
