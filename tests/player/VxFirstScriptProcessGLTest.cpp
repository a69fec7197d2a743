// The examples of docs/first-script.md, read out of the page itself: each
// description is saved as game.json in a copy of the minimal game's folder,
// packed by vxpack as the page tells, and played by the real player as the
// page tells; the log lines the page shows after it come in that order,
// every warning and error line the player logs is among them, and the
// scripts' text kept with the progress is the one the page's last "save: "
// line gives (none without one). Each example has a name of its own, so
// that none starts with what another saved. The counter, played three times
// over, counts on from one start to the next, its second start as the page's
// second listing shows.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Last: it brings Xlib's macros.
#include "VxPlayerProcess.h"

using nlohmann::json;

namespace {

// The fenced blocks of one "## " section of a page, by their info string
// ("json", "js", "text"), each as its lines, in the page's order.
std::multimap<std::string, std::vector<std::string>> blocksOfSection(const std::string& page,
                                                                     const std::string& heading)
{
    std::multimap<std::string, std::vector<std::string>> blocks;
    std::istringstream lines(page);
    bool inSection = false;
    std::string fence;
    std::vector<std::string> block;
    for (std::string line; std::getline(lines, line);) {
        if (!fence.empty()) {
            if (line == "```") {
                blocks.emplace(fence, block);
                fence.clear();
                block.clear();
            } else {
                block.push_back(line);
            }
        } else if (line.rfind("## ", 0) == 0) {
            inSection = line == "## " + heading;
        } else if (inSection && line.rfind("```", 0) == 0) {
            fence = line.substr(3);
        }
    }
    return blocks;
}

// The lines of the one block of that kind, failing when there is not
// exactly one.
std::vector<std::string> onlyBlock(const std::multimap<std::string, std::vector<std::string>>& blocks,
                                   const std::string& kind)
{
    EXPECT_EQ(blocks.count(kind), 1u) << "```" << kind << " blocks";
    const auto found = blocks.find(kind);
    return found != blocks.end() ? found->second : std::vector<std::string>();
}

// The lines of each block of that kind, in the page's order.
std::vector<std::vector<std::string>> blocksOfKind(const std::multimap<std::string, std::vector<std::string>>& blocks,
                                                   const std::string& kind)
{
    std::vector<std::vector<std::string>> found;
    const auto [first, last] = blocks.equal_range(kind);
    for (auto block = first; block != last; ++block) {
        found.push_back(block->second);
    }
    return found;
}

// The lines as one text, each ending with a line feed.
std::string textOf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// A line without the blanks at its end (a script's log line ends with one,
// which the page cannot show).
std::string trimmed(const std::string& line)
{
    const std::size_t end = line.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

class VxFirstScriptGame;

// One example of the page: its section, and what the page tells the reader
// to do once the player runs.
struct Example {
    const char* name;
    const char* heading;
    std::function<void(VxFirstScriptGame&)> play;
};

// The examples' sections of the page.
const char* const kHeadings[] = {"A script on an entity of the 3D scene", "A script on an object of a 2D world",
                                 "A button's onClick, and the saved progress"};

// The "Application Name" of an example's description: its window's title and
// the name its progress is kept under.
std::string applicationNameOf(const json& description)
{
    for (const json& model : description["models"]) {
        if (model["class"] == "VxModelGeneralSettings") {
            return model["attributes"].value("Application Name", "");
        }
    }
    return "";
}

void PrintTo(const Example& example, std::ostream* os)
{
    *os << example.name;
}

// The game of one of the page's examples.
class VxFirstScriptGame : public playertest::VxPlayerProcess {
public:
    // The example's window, titled with its name, once its first screen shows.
    Window window()
    {
        if (m_window == 0) {
            m_window = waitForWindow(title);
        }
        return m_window;
    }

    std::string title;

    // Saves the description of the page's section in a copy of the minimal
    // game's folder and packs it as the page tells (loose files) into the
    // folder the player then plays; returns the section's blocks.
    std::multimap<std::string, std::vector<std::string>> packExample(const std::string& heading)
    {
        const auto blocks =
            blocksOfSection(testsupport::readFile(testsupport::sourceDir() + "/docs/first-script.md"), heading);
        const std::string descriptionText = textOf(onlyBlock(blocks, "json"));
        const std::string source = workFolder + "/first-script";
        std::filesystem::copy(testsupport::sourceDir() + "/games/minimal", source,
                              std::filesystem::copy_options::recursive);
        std::ofstream(source + "/game.json") << descriptionText;
        const std::string command =
            "'" + testsupport::binaryDir() + "/vxpack' '" + source + "/game.json' '" + workFolder + "/game' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        workFolder += "/game";
        title = applicationNameOf(json::parse(descriptionText));
        EXPECT_FALSE(title.empty());
        return blocks;
    }

    // The listing's lines come in the log's lines (each without the blanks
    // at its end) in their order.
    void expectInOrder(const std::vector<std::string>& listing, const std::vector<std::string>& lines)
    {
        int at = -1;
        for (const std::string& line : listing) {
            const int found = find(lines, line, at + 1);
            EXPECT_GT(found, at) << "no line \"" << line << "\" after line " << at + 1 << " of the log:\n" << logText();
            at = std::max(at, found);
        }
    }

    // Starts the player again, with a window of its own.
    void restart()
    {
        m_window = 0;
        start();
    }

    // Right picks the menu's one button, Space presses it.
    void pressPlay()
    {
        EXPECT_TRUE(waitForLogLine("[VxServices] Screen On Enter: Menu")) << logText();
        typeKey(window(), XK_Right);
        typeKey(window(), XK_space);
    }

    // The white pixels of the window: letters, where the scenes have none.
    int whitePixels()
    {
        const Picture picture = grab(window());
        int count = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t pixel = picture.at(x, y);
                count += Picture::red(pixel) > 230 && Picture::green(pixel) > 230 && Picture::blue(pixel) > 230 ? 1 : 0;
            }
        }
        return count;
    }

    using VxPlayerProcess::click;
    using VxPlayerProcess::geometryOf;
    using VxPlayerProcess::typeKey;
    using VxPlayerProcess::waitForLogLine;

private:
    Window m_window = 0;
};

class VxFirstScript : public VxFirstScriptGame, public testing::WithParamInterface<Example> {};

const Example kExamples[] = {
    {"EntityOfThe3DScene", kHeadings[0],
     [](VxFirstScriptGame& game) {
         game.pressPlay();
         ASSERT_TRUE(game.waitForLogLine("JS Log: [lamp] 60 updates", true));
         // The lamp is seen: its label's white letters over the sky and the ground.
         EXPECT_GT(game.whitePixels(), 150);
         game.typeKey(game.window(), XK_space);
         ASSERT_TRUE(game.waitForLogLine("JS Log: [lamp] signal Switch false", true));
         // The middle of the window, (568, 320) of the design.
         const playertest::WindowGeometry geometry = game.geometryOf(game.window());
         game.click(game.window(), geometry.width / 2, geometry.height / 2);
         ASSERT_TRUE(game.waitForLogLine("JS Log: [lamp] touch ended", true));
     }},
    {"ObjectOfA2DWorld", kHeadings[1],
     [](VxFirstScriptGame& game) { ASSERT_TRUE(game.waitForLogLine("JS Log: [ground] 60 updates", true)); }},
    {"ButtonOnClickAndSavedProgress", kHeadings[2],
     [](VxFirstScriptGame& game) {
         game.pressPlay();
         ASSERT_TRUE(game.waitForLogLine("[VxNavigationController] open 3D scene: Field"));
     }},
};

} // namespace

TEST_P(VxFirstScript, PlaysAsThePageSays)
{
    const Example& example = GetParam();
    const auto blocks = packExample(example.heading);
    const json description = json::parse(textOf(onlyBlock(blocks, "json")));
    const std::string script = textOf(onlyBlock(blocks, "js"));
    // The first listing is the log of the play the page tells (the counter's
    // second, of the start after it).
    const std::vector<std::vector<std::string>> listings = blocksOfKind(blocks, "text");
    ASSERT_FALSE(listings.empty());
    const std::vector<std::string>& expected = listings.front();
    ASSERT_FALSE(expected.empty());

    // The script the page shows is the one the description carries.
    int carried = 0;
    for (const json& model : description["models"]) {
        carried += model["class"] == "VxModelComponentScript" && model["fields"]["script"] == script ? 1 : 0;
    }
    EXPECT_EQ(carried, 1);

    ASSERT_FALSE(title.empty());
    start();
    example.play(*this);
    // Then the reader closes the window.
    stopAndExpectExitWithinASecond(window());

    std::vector<std::string> lines = logLines();
    for (std::string& line : lines) {
        line = trimmed(line);
        EXPECT_NE(line.rfind("E:", 0), 0u) << line;
        EXPECT_NE(line.rfind("JS Error", 0), 0u) << line;
        // A warning the page does not show is one its reader would not expect.
        if (line.rfind("W:", 0) == 0) {
            EXPECT_NE(std::find(expected.begin(), expected.end(), line), expected.end())
                << "the player logs \"" << line << "\", which the page's listing leaves out";
        }
    }
    expectInOrder(expected, lines);
    std::string saved;
    for (const std::string& line : expected) {
        if (line.rfind("save: ", 0) == 0) {
            saved = line.substr(6);
        }
    }
    // The scripts' text kept with the progress: none where no save gave one.
    EXPECT_EQ(readStore(title)["SettingsJS"], saved);
}

// Each example keeps its progress under a name of its own: none starts with
// the text another one saved.
TEST(VxFirstScriptPage, EachExampleHasANameOfItsOwn)
{
    const std::string page = testsupport::readFile(testsupport::sourceDir() + "/docs/first-script.md");
    std::set<std::string> names;
    for (const char* heading : kHeadings) {
        const std::string name =
            applicationNameOf(json::parse(textOf(onlyBlock(blocksOfSection(page, heading), "json"))));
        EXPECT_FALSE(name.empty()) << heading;
        EXPECT_TRUE(names.insert(name).second) << "\"" << name << "\" names two examples";
    }
}

// Three starts of the counter with one settings folder, one press each: the
// count goes on from what the start before saved, the second start logs what
// the page's second listing shows, and a start with saved progress warns of
// nothing.
TEST_F(VxFirstScriptGame, TheCounterGoesOnFromOneStartToTheNext)
{
    const std::vector<std::vector<std::string>> listings = blocksOfKind(packExample(kHeadings[2]), "text");
    ASSERT_EQ(listings.size(), 2u);
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("start " + std::to_string(run));
        restart();
        pressPlay();
        ASSERT_TRUE(waitForLogLine("[VxNavigationController] open 3D scene: Field"));
        stopAndExpectExitWithinASecond(window());
        std::vector<std::string> lines = logLines();
        for (std::string& line : lines) {
            line = trimmed(line);
        }
        EXPECT_GE(find(lines, "JS Log: [menu] presses: " + std::to_string(run)), 0) << logText();
        if (run > 1) {
            EXPECT_EQ(warningsAndErrors(), std::vector<std::string>()) << logText();
        }
        if (run == 2) {
            expectInOrder(listings[1], lines);
        }
        EXPECT_EQ(readStore(title)["SettingsJS"], "{\"presses\":" + std::to_string(run) + "}");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, VxFirstScript, testing::ValuesIn(kExamples),
                         [](const testing::TestParamInfo<Example>& info) { return info.param.name; });
