// Starts the real player in a folder whose data/ holds a key table and no
// model file (default settings, a portrait window titled "Untitled") and ends
// it the two ways a user does: SIGTERM and the window's close button. In a
// folder without a data/ folder, or with an empty one, or without a display,
// it opens no window: one line, exit 1. On an X server that resets when its last client
// leaves, started just before it, its window opens there all the same.

#include "VxPlayerProcess.h"
#include "support/DisplaySocket.h"

#include <fcntl.h>

namespace {

class VxPlayerEmptyFolder : public playertest::VxPlayerProcess {
protected:
    // A data/ folder with a key table and no model file.
    void startWithoutAGame()
    {
        writeFile("data/Keys.pack", "no game here");
        start();
    }

    // The window shows, portrait and centred on the 1920 × 1080 screen, and
    // the player keeps running (and drawing) until told to stop.
    Window expectRunningWindow()
    {
        Window window = waitForWindow("Untitled");
        if (window == 0) {
            return 0;
        }
        EXPECT_EQ(geometryOf(window), (playertest::WindowGeometry{690, 60, 540, 960}));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(hasExited()) << logText();
        return window;
    }
};

// An X server of the test's own, started as a user starts one by hand:
// without -noreset, so it resets whenever its last client leaves. It writes
// its clients' comings and goings into the log file.
class OwnXServer {
public:
    explicit OwnXServer(const std::string& logPath)
    {
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ready[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(devnull, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-audit", "4", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display's number once it takes clients.
        std::string number;
        char c = 0;
        while (m_pid > 0 && read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        if (!number.empty()) {
            m_name = ":" + number;
        }
    }
    ~OwnXServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // ":N", empty when the server did not start.
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

} // namespace

TEST_F(VxPlayerEmptyFolder, OpensItsWindowAndEndsWithZeroOnSigterm)
{
    startWithoutAGame();
    ASSERT_NE(expectRunningWindow(), 0u);
    // Without a game there is nothing to show: the loading screen stays.
    EXPECT_TRUE(waitForLogLine("Error Loading. No start screen"));

    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(1000)), 0);
    EXPECT_EQ(standardOutput(), "Steam Started: %b0");
}

TEST_F(VxPlayerEmptyFolder, EndsWithZeroWhenItsWindowIsClosed)
{
    startWithoutAGame();
    Window window = expectRunningWindow();
    ASSERT_NE(window, 0u);
    closeWindow(window);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(1000)), 0);
}

TEST_F(VxPlayerEmptyFolder, WithoutADataFolderOrWithAnEmptyOneSaysThereIsNoGameAndEndsWithOne)
{
    const struct {
        const char* what;
        bool emptyDataFolder;
        const char* reason;
    } cases[] = {
        {"no data folder", false, "it has no data folder"},
        {"an empty data folder", true, "its data folder is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.emptyDataFolder) {
            std::filesystem::create_directories(workFolder + "/data");
        }
        start();
        EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 1) << logText();
        EXPECT_EQ(logText(), "[main] no game in " + workFolder + ": " + c.reason + "\n");
        EXPECT_EQ(standardOutput(), "");
    }
}

TEST_F(VxPlayerEmptyFolder, WithoutADisplaySaysSoAndEndsWithOne)
{
    // No display to reach and no video driver asked for: SDL would take one
    // that shows nothing, and the player would play unseen without end. The
    // player's line is the only one: the Wayland library, asked for a display
    // without XDG_RUNTIME_DIR, would write its own complaint first.
    const int unserved = testsupport::DisplaySocket::unservedXDisplay();
    ASSERT_GE(unserved, 0);
    const std::string number = std::to_string(unserved);
    std::filesystem::create_directories(workFolder + "/runtime");
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> variables;
    } cases[] = {
        {"no display named", {}},
        {"an X display that no server serves", {{"DISPLAY", ":" + number}}},
        {"a Wayland display without XDG_RUNTIME_DIR", {{"WAYLAND_DISPLAY", "wayland-" + number}}},
        {"both, neither served", {{"DISPLAY", ":" + number}, {"WAYLAND_DISPLAY", "wayland-" + number}}},
        {"a Wayland display whose socket is not there",
         {{"WAYLAND_DISPLAY", "wayland-" + number}, {"XDG_RUNTIME_DIR", workFolder + "/runtime"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        environment = c.variables;
        removedEnvironment.clear();
        for (const std::string name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}) {
            if (std::none_of(c.variables.begin(), c.variables.end(), [&](const auto& v) { return v.first == name; })) {
                removedEnvironment.push_back(name);
            }
        }
        startWithoutAGame();
        EXPECT_EQ(waitForExit(std::chrono::milliseconds(5000 * playertest::kSlowdown)), 1) << logText();
        EXPECT_EQ(logText(),
                  "[main] no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY reaches one): "
                  "run the player on a desktop or under xvfb-run, or set SDL_VIDEODRIVER=offscreen to play "
                  "without a window\n");
        EXPECT_EQ(standardOutput(), "");
    }

    // A driver asked for by name is taken: the player plays without a window.
    environment = {{"SDL_VIDEODRIVER", "offscreen"}};
    removedEnvironment = {"DISPLAY", "WAYLAND_DISPLAY"};
    startWithoutAGame();
    EXPECT_TRUE(waitForLogLine("Error Loading. No start screen"));
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(1000 * playertest::kSlowdown)), 0);
}

TEST_F(VxPlayerEmptyFolder, OpensItsWindowOnAServerThatResetsWhenItsLastClientLeaves)
{
    // Started on a fresh server that nothing else holds, the player must
    // stay its client from its start to its window: a start that leaves it
    // for a moment (the display's check ending its own connection) resets
    // the server, and a window asked for while it resets falls to the
    // off-screen driver, where the game plays unseen without end.
    const std::string serverLog = workFolder + "/xvfb.txt";
    OwnXServer server(serverLog);
    ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
    environment = {{"DISPLAY", server.name()}};
    startWithoutAGame();
    ASSERT_TRUE(waitForLogLine("Error Loading. No start screen"));
    const std::string clients = testsupport::readFile(serverLog);
    EXPECT_NE(clients.find(" connected"), std::string::npos) << clients;
    EXPECT_EQ(clients.find(" disconnected"), std::string::npos) << clients;

    // Its window is there (the test's own connection only now: it would have
    // kept the server from its reset).
    Display* own = XOpenDisplay(server.name().c_str());
    ASSERT_NE(own, nullptr);
    Window window = 0;
    for (auto deadline = playertest::Clock::now() + std::chrono::seconds(5);
         window == 0 && playertest::Clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
        window = testsupport::findWindow(own, DefaultRootWindow(own), "Untitled");
    }
    XCloseDisplay(own);
    EXPECT_NE(window, 0u) << "no window on " << server.name() << "\n" << logText();
    kill(pid, SIGTERM);
    EXPECT_EQ(waitForExit(std::chrono::milliseconds(1000 * playertest::kSlowdown)), 0);
}
