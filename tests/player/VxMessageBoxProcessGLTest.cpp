// A system message box open in the real player (the reset button's
// confirmation) must not keep the player from ending: SIGTERM and the
// window's close end it within a second, with exit 0 and its progress saved,
// and no process of the player or its box is left. A box whose program is
// killed answers no, and leaves nothing behind either. The box stands over
// the game's window (over the screen when it is shown without one).

// Last: it brings Xlib's macros.
#include "VxPlayerProcess.h"

#include <dirent.h>

#include <algorithm>
#include <set>

using nlohmann::json;

namespace {

using playertest::Clock;
using playertest::kSlowdown;
using playertest::Store;

// The processes of the system, each with its parent and whether it still
// runs (a zombie has ended: it only waits for its parent to read its end).
struct ProcessEntry {
    pid_t parent;
    bool running;
};

std::map<pid_t, ProcessEntry> processes()
{
    std::map<pid_t, ProcessEntry> all;
    DIR* folder = opendir("/proc");
    if (folder == nullptr) {
        return all;
    }
    while (dirent* entry = readdir(folder)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) {
            continue;
        }
        // "pid (name) state ppid …"; the name may hold blanks and brackets.
        const std::string stat = testsupport::readFile("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size()) {
            continue;
        }
        const char state = stat[close + 2];
        all[pid] = {static_cast<pid_t>(std::atoi(stat.c_str() + close + 4)), state != 'Z' && state != 'X'};
    }
    closedir(folder);
    return all;
}

// The running processes below `root` (its children, theirs, and so on).
std::set<pid_t> runningDescendants(pid_t root)
{
    const std::map<pid_t, ProcessEntry> all = processes();
    std::set<pid_t> found;
    std::set<pid_t> parents = {root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, entry] : all) {
            if (entry.running && parents.count(entry.parent) != 0 && found.insert(pid).second) {
                parents.insert(pid);
                grew = true;
            }
        }
    }
    return found;
}

// The mapped top-level windows that carry the title.
std::vector<Window> windowsTitled(Display* display, const std::string& title)
{
    XSync(display, False);
    auto previous = XSetErrorHandler(testsupport::ignoreXError);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) {
            // Read whatever text type it is in: the box's title is UTF-8,
            // which XFetchName does not give.
            XTextProperty name = {};
            XWindowAttributes attributes = {};
            if (XGetWMName(display, children[i], &name) != 0 && name.value != nullptr) {
                const std::string text(reinterpret_cast<const char*>(name.value), name.nitems);
                if (text == title && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable) {
                    found.push_back(children[i]);
                }
                XFree(name.value);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

// How many mapped top-level windows carry the title.
int mappedWindowsTitled(Display* display, const std::string& title)
{
    return static_cast<int>(windowsTitled(display, title).size());
}

// The box stands over the rectangle: across its middle (the box's own size
// halved to whole pixels on either side) and a third of the way down,
// wholly inside it.
void expectPlacedOver(const playertest::WindowGeometry& box, const playertest::WindowGeometry& over)
{
    EXPECT_NEAR(2 * box.x + box.width, 2 * over.x + over.width, 2) << box << " over " << over;
    EXPECT_NEAR(3 * box.y + box.height, 3 * over.y + over.height, 3) << box << " over " << over;
    EXPECT_GE(box.x, over.x) << box << " over " << over;
    EXPECT_GE(box.y, over.y) << box << " over " << over;
    EXPECT_LE(box.x + box.width, over.x + over.width) << box << " over " << over;
    EXPECT_LE(box.y + box.height, over.y + over.height) << box << " over " << over;
}

// How the box ends: the player asked to end while it is open, by SIGTERM or
// the close of its window; or its program killed (SIGKILL to the player's
// child, the leader of the box's group), after which the player goes on
// until SIGTERM.
enum class Way { Sigterm, WindowClosed, ProgramKilled };
struct Ending {
    const char* name;
    Way way;
};

void PrintTo(const Ending& c, std::ostream* os)
{
    *os << c.name;
}

const Ending kEndings[] = {
    {"Sigterm", Way::Sigterm}, {"WindowClosed", Way::WindowClosed}, {"ProgramKilled", Way::ProgramKilled}};

class VxMessageBoxProcess : public playertest::VxPlayerProcess, public testing::WithParamInterface<Ending> {};

class VxMessageBoxAlone : public playertest::VxPlayerProcess {};

} // namespace

TEST_P(VxMessageBoxProcess, AnOpenBoxEndsWithThePlayerWithinASecond)
{
    // The menu's Play button asks the reset question.
    json game = sampleGame();
    for (json& model : game["models"]) {
        if (model["class"] == "VxModelObjectButton" && model["name"] == "Play") {
            model["attributes"]["Action"] = "kResetButton";
        }
    }
    const Store saved = {{"VXP_Scores", "<vxp_score_global>:12.5 345.25 1 10 0 0 40 900 0 12 75 1 3 0 0"}};
    writeStore("VX Sample", saved);
    const Window window = startSampleAtItsMenu(game);
    ASSERT_NE(window, 0u);
    typeKey(window, XK_Left);
    typeKey(window, XK_space);

    // The box shows beside the game's window, from a process of the player's.
    std::set<pid_t> boxProcesses;
    const auto deadline = Clock::now() + std::chrono::seconds(10 * kSlowdown);
    while (Clock::now() < deadline && mappedWindowsTitled(display, "VX Sample") < 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(mappedWindowsTitled(display, "VX Sample"), 2) << logText();
    // Over the game's window, where no window manager is needed to place it.
    for (Window box : windowsTitled(display, "VX Sample")) {
        if (box != window) {
            expectPlacedOver(geometryOf(box), geometryOf(window));
        }
    }
    boxProcesses = runningDescendants(pid);
    ASSERT_FALSE(boxProcesses.empty());
    // The player waits for the answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(hasExited()) << logText();

    if (GetParam().way == Way::ProgramKilled) {
        const std::map<pid_t, ProcessEntry> running = processes();
        const auto leader =
            std::find_if(running.begin(), running.end(), [&](const auto& entry) { return entry.second.parent == pid; });
        ASSERT_NE(leader, running.end());
        kill(leader->first, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(500 * kSlowdown));
        ASSERT_FALSE(hasExited()) << logText();
    }

    const auto asked = Clock::now();
    if (GetParam().way == Way::WindowClosed) {
        closeWindow(window);
    } else {
        kill(pid, SIGTERM);
    }
    EXPECT_EQ(waitForExit(std::chrono::seconds(5 * kSlowdown)), 0);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
    RecordProperty("milliseconds_to_end", static_cast<int>(took.count()));
    EXPECT_LE(took.count(), 1000 * kSlowdown) << "the player took " << took.count() << " ms to end";

    // Nothing of the box is left: neither its processes nor its window.
    const std::map<pid_t, ProcessEntry> after = processes();
    for (pid_t box : boxProcesses) {
        const auto found = after.find(box);
        EXPECT_TRUE(found == after.end() || !found->second.running) << "process " << box << " is left";
        if (found != after.end() && found->second.running) {
            kill(box, SIGKILL);
        }
    }
    EXPECT_EQ(mappedWindowsTitled(display, "VX Sample"), 0);

    // The box's end answered no: the progress is kept, and saved at the end.
    EXPECT_GE(find(logLines(), "[VxPSettingsController] - save complete"), 0) << logText();
    Store written = readStore("VX Sample");
    EXPECT_EQ(written["VXP_Scores"], saved.at("VXP_Scores"));
    EXPECT_EQ(written.count("ZK_Version"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, VxMessageBoxProcess, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

// Without the player's window to stand over, the box stands over the screen.
TEST_F(VxMessageBoxAlone, WithoutAWindowToStandOverTheBoxStandsOverTheScreen)
{
    const std::string program = testsupport::binaryDir() + "/vxmessagebox";
    const std::string parent = std::to_string(getpid());
    const pid_t box = fork();
    ASSERT_GE(box, 0);
    if (box == 0) {
        // The leader of a group of its own, as the player starts it: its
        // SIGTERM then ends the system's box in the group too.
        setpgid(0, 0);
        execl(program.c_str(), "vxmessagebox", "Alone", "A box of its own.", "ok", parent.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    std::vector<Window> shown;
    const auto deadline = Clock::now() + std::chrono::seconds(10 * kSlowdown);
    while (Clock::now() < deadline && (shown = windowsTitled(display, "Alone")).empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(shown.size(), 1u);
    const Screen* screen = DefaultScreenOfDisplay(display);
    expectPlacedOver(geometryOf(shown.front()), {0, 0, WidthOfScreen(screen), HeightOfScreen(screen)});
    kill(box, SIGTERM);
    int status = 0;
    EXPECT_EQ(waitpid(box, &status, 0), box);
}
