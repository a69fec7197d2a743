#pragma once

// Runs the real player as a child process in a game folder of its own on the
// X display (xvfb-run), with its standard output and its log (standard
// error) going to files of that folder and its saved settings kept there
// too. Header-only: only the GL test executable links Xlib.

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "WindowGeometry.h"
#include "WindowPicture.h"
#include "support/TestPaths.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace playertest {

using Clock = std::chrono::steady_clock;

// A sanitized player is several times slower and keeps freed memory in
// quarantine: its limits of time are wider and its memory is not measured.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
constexpr int kSlowdown = 10;
#else
constexpr bool kSanitized = false;
constexpr int kSlowdown = 1;
#endif
// A game's saved settings, key by key.
using Store = std::map<std::string, std::string>;

class VxPlayerProcess : public testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "needs an X display (the suite runs under xvfb-run)";
        }
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "cannot open the X display";
        ASSERT_FALSE(m_folder.path().empty());
        workFolder = m_folder.path();
        workFolder.pop_back();
    }

    void TearDown() override
    {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    // Writes the game of a description into the work folder with vxpack:
    // loose files under data/, or data/data.pkg.
    void writeGame(const nlohmann::json& description, const std::vector<std::string>& options = {})
    {
        const std::string descriptionPath = workFolder + "/game.json";
        std::ofstream(descriptionPath) << description.dump(2);
        std::string command = testsupport::binaryDir() + "/vxpack";
        for (const std::string& option : options) {
            command += " " + option;
        }
        command += " " + descriptionPath + " " + workFolder + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            output += buffer;
        }
        ASSERT_EQ(pclose(pipe), 0) << output;
    }

    void writeFile(const std::string& relativePath, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(workFolder + "/" + relativePath).parent_path());
        std::ofstream(workFolder + "/" + relativePath, std::ios::binary) << bytes;
    }

    // The bundled sample game's description.
    static nlohmann::json sampleGame()
    {
        return nlohmann::json::parse(testsupport::readFile(testsupport::sourceDir() + "/games/sample/game.json"));
    }

    // The bundled sample game with its Play button leading to `scene` (a
    // model added to the description) instead of its world; the general
    // settings' "Last ID" becomes `lastId`.
    static nlohmann::json sampleLeadingTo(const nlohmann::json& scene, int lastId)
    {
        nlohmann::json game = sampleGame();
        for (nlohmann::json& model : game["models"]) {
            if (model["id"] == 1) {
                model["attributes"]["Last ID"] = lastId;
            }
            if (model["class"] == "VxModelObjectButton" && model["name"] == "Play") {
                model["connections"]["Play"] = nlohmann::json::array({{{"model", scene["id"]}, {"attribute", "Load"}}});
            }
        }
        game["models"].push_back(scene);
        return game;
    }

    // Writes a game made from the sample as play.sh does (a package), with
    // the sample's files its "resources" name.
    void writeSample(const nlohmann::json& game)
    {
        for (const nlohmann::json& resource : game["resources"]) {
            const std::string source = resource["source"];
            writeFile(source, testsupport::readFile(testsupport::sourceDir() + "/games/sample/" + source));
        }
        writeGame(game, {"--package"});
    }

    // Starts a game made from the sample and lets it draw its menu for half
    // a second; its window, 0 when it shows none.
    Window startSampleAtItsMenu(const nlohmann::json& game)
    {
        writeSample(game);
        start();
        if (!waitForLogLine("[VxServices] Screen On Enter: Menu")) {
            return 0;
        }
        const Window window = waitForWindow("VX Sample");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return window;
    }

    // Starts a game made with sampleLeadingTo and opens its 3D scene of that
    // name from the menu as a player does: Left picks the Play button, Space
    // presses it. The window, 0 when the scene did not open.
    Window openSampleScene(const nlohmann::json& game, const std::string& sceneName)
    {
        const Window window = startSampleAtItsMenu(game);
        if (window == 0) {
            return 0;
        }
        typeKey(window, XK_Left);
        typeKey(window, XK_space);
        return waitForLogLine("[VxNavigationController] open 3D scene: " + sceneName) ? window : 0;
    }

    // Starts the player in the work folder (again after an earlier run has
    // ended: its log is replaced).
    void start()
    {
        exited = false;
        status = 0;
        // No line of an earlier run may be taken for one of this run.
        std::filesystem::remove(workFolder + "/log.txt");
        std::filesystem::remove(workFolder + "/stdout.txt");
        const std::string player = testsupport::binaryDir() + "/vxplayer";
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The player must not outlive a test that ends early.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (chdir(workFolder.c_str()) != 0 || freopen("stdout.txt", "w", stdout) == nullptr ||
                freopen("log.txt", "w", stderr) == nullptr) {
                _exit(126);
            }
            setenv("XDG_DATA_HOME", workFolder.c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
            for (const auto& [name, value] : environment) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            for (const std::string& name : removedEnvironment) {
                unsetenv(name.c_str());
            }
            execl(player.c_str(), "vxplayer", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    std::string logText() const { return testsupport::readFile(workFolder + "/log.txt"); }
    std::string standardOutput() const { return testsupport::readFile(workFolder + "/stdout.txt"); }

    // The log's lines so far.
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> lines;
        std::istringstream text(logText());
        for (std::string line; std::getline(text, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // The log's warning and error lines: those that begin with "W:" or "E:".
    std::vector<std::string> warningsAndErrors() const
    {
        std::vector<std::string> found;
        for (const std::string& line : logLines()) {
            if (line.rfind("W:", 0) == 0 || line.rfind("E:", 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    // The index of the first log line at or after `from` that equals the
    // text (or, with `prefix`, begins with it); -1 when there is none.
    static int find(const std::vector<std::string>& lines, const std::string& text, int from = 0, bool prefix = false)
    {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
            if (lines[i] == text || (prefix && lines[i].compare(0, text.size(), text) == 0)) {
                return i;
            }
        }
        return -1;
    }

    // Waits until a log line equals the text (or, with `prefix`, begins with
    // it); fails when the player ends first or takes too long.
    bool waitForLogLine(const std::string& text, bool prefix = false,
                        std::chrono::seconds limit = std::chrono::seconds(30))
    {
        auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (find(logLines(), text, 0, prefix) >= 0) {
                return true;
            }
            if (hasExited()) {
                ADD_FAILURE() << "the player ended before logging \"" << text << "\"\n" << logText();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "no log line \"" << text << "\"\n" << logText();
        return false;
    }

    // Waits for the window of that title to show, which it does once the
    // player's loop has presented the first frame.
    Window waitForWindow(const std::string& title)
    {
        auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline) {
            Window window = testsupport::findWindow(display, DefaultRootWindow(display), title.c_str());
            XWindowAttributes attributes = {};
            if (window != 0 && XGetWindowAttributes(display, window, &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                return window;
            }
            if (hasExited()) {
                ADD_FAILURE() << "the player ended before opening its window, status " << status << "\n" << logText();
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "no window titled " << title << "\n" << logText();
        return 0;
    }

    WindowGeometry geometryOf(Window window) const { return playertest::geometryOf(display, window); }

    // The window's picture: 0xRRGGBB pixels, rows from the top.
    using Picture = playertest::WindowPicture;

    Picture grab(Window window) { return playertest::grabWindow(display, window); }

    // Waits at most `limit` for the player to end; returns its exit code, or
    // -1 when it did not end or was killed by a signal.
    int waitForExit(std::chrono::milliseconds limit)
    {
        auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (hasExited()) {
                EXPECT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << logText();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the player was still running after " << limit.count() << " ms\n" << logText();
        return -1;
    }

    // The player's state letter ('?' once it is gone) and the milliseconds
    // its main thread has waited for a processor while ready to run (-1 when
    // not known). An ended player not yet waited for still gives them.
    std::pair<char, long> stateAndWait() const
    {
        const std::string folder = "/proc/" + std::to_string(pid);
        const std::string stat = testsupport::readFile(folder + "/stat");
        const std::size_t name = stat.rfind(") ");
        const char state = name == std::string::npos ? '?' : stat[name + 2];
        std::istringstream schedule(testsupport::readFile(folder + "/schedstat"));
        long long ran = 0, waited = -1;
        schedule >> ran >> waited;
        return {state, schedule && waited >= 0 ? static_cast<long>(waited / 1000000) : -1};
    }

    // SIGTERM (or, given the player's window, its close as a window
    // manager's close button asks for it), then the player's exit: 0 within
    // a second. A busy machine stretches the second by the time the player's
    // main thread, ready to go on, waits for a processor: that time is not
    // the player's.
    void stopAndExpectExitWithinASecond(Window closed = 0)
    {
        RecordProperty("peak_mebibytes", static_cast<int>(peakMemory() / (1024 * 1024)));
        const long waitedBefore = stateAndWait().second;
        long waited = waitedBefore;
        const auto signalled = Clock::now();
        if (closed != 0) {
            closeWindow(closed);
        } else {
            kill(pid, SIGTERM);
        }
        const auto deadline = signalled + std::chrono::seconds(5 * kSlowdown);
        for (std::pair<char, long> now = stateAndWait();
             now.first != 'Z' && now.first != '?' && Clock::now() < deadline; now = stateAndWait()) {
            waited = std::max(waited, now.second);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        waited = std::max(waited, stateAndWait().second);
        EXPECT_EQ(waitForExit(std::chrono::seconds(5 * kSlowdown)), 0);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled);
        const long kept = waitedBefore >= 0 ? waited - waitedBefore : 0;
        RecordProperty("milliseconds_to_end", static_cast<int>(took.count()));
        RecordProperty("milliseconds_waiting_for_a_processor", static_cast<int>(kept));
        EXPECT_LE(took.count() - kept, 1000 * kSlowdown)
            << "the player took " << took.count() << " ms to end, " << kept << " ms of them waiting for a processor";
    }

    // The player's peak resident memory so far.
    std::uint64_t peakMemory() const { return memoryFigure("VmHWM:"); }

    // A figure in kB of the player's /proc status, in bytes.
    std::uint64_t memoryFigure(const std::string& key) const
    {
        std::istringstream status(testsupport::readFile("/proc/" + std::to_string(pid) + "/status"));
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(key, 0) == 0) {
                return std::stoull(line.substr(key.size())) * 1024;
            }
        }
        return 0;
    }

    bool hasExited()
    {
        if (!exited && pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
        }
        return exited;
    }

    // Closes the window as a window manager's close button does.
    void closeWindow(Window window)
    {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }

    // Presses and releases the key of that X key symbol in the window, as
    // typing it does.
    void typeKey(Window window, KeySym symbol)
    {
        for (int type : {KeyPress, KeyRelease}) {
            sendKey(window, symbol, type);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // Sends one key event (KeyPress or KeyRelease) of that X key symbol to
    // the window: a key held down between the two.
    void sendKey(Window window, KeySym symbol, int type)
    {
        XEvent event = {};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.keycode = XKeysymToKeycode(display, symbol);
        event.xkey.same_screen = True;
        XSendEvent(display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        XFlush(display);
    }

    // A left click at a point of the window, as the pointer makes one. The
    // server's pointer goes there first: the player takes a click where it
    // last saw the pointer.
    void click(Window window, int x, int y)
    {
        XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int type : {EnterNotify, MotionNotify, ButtonPress, ButtonRelease}) {
            XEvent event = {};
            event.type = type;
            long mask = 0;
            if (type == EnterNotify) {
                event.xcrossing.window = window;
                event.xcrossing.root = DefaultRootWindow(display);
                event.xcrossing.x = x;
                event.xcrossing.y = y;
                event.xcrossing.mode = NotifyNormal;
                event.xcrossing.same_screen = True;
                mask = EnterWindowMask;
            } else if (type == MotionNotify) {
                event.xmotion.window = window;
                event.xmotion.root = DefaultRootWindow(display);
                event.xmotion.x = x;
                event.xmotion.y = y;
                event.xmotion.same_screen = True;
                mask = PointerMotionMask;
            } else {
                event.xbutton.window = window;
                event.xbutton.root = DefaultRootWindow(display);
                event.xbutton.x = x;
                event.xbutton.y = y;
                event.xbutton.button = Button1;
                event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
                event.xbutton.same_screen = True;
                mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
            }
            XSendEvent(display, window, False, mask, &event);
            XFlush(display);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // The saved settings file of the game kept in that folder (the game's
    // name made safe) under the work folder, which is the player's
    // XDG_DATA_HOME.
    std::string storePath(const std::string& folder) const
    {
        return workFolder + "/vxplayer/" + folder + "/UserDefault.xml";
    }

    void writeStore(const std::string& folder, const Store& values)
    {
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("userDefaultRoot");
        for (const auto& [key, value] : values) {
            pugi::xml_node entry = root.append_child("entry");
            entry.append_attribute("key").set_value(key.c_str());
            entry.append_child(pugi::node_pcdata).set_value(value.c_str());
        }
        std::filesystem::create_directories(std::filesystem::path(storePath(folder)).parent_path());
        ASSERT_TRUE(document.save_file(storePath(folder).c_str()));
    }

    Store readStore(const std::string& folder) const
    {
        Store values;
        pugi::xml_document document;
        EXPECT_TRUE(document.load_file(storePath(folder).c_str())) << storePath(folder);
        for (pugi::xml_node entry : document.child("userDefaultRoot").children("entry")) {
            values[entry.attribute("key").value()] = entry.text().get();
        }
        return values;
    }

    Display* display = nullptr;
    testsupport::TempFolder m_folder;
    // The folder's path without the closing '/'.
    std::string workFolder;
    // Further variables of the player's environment, set at its start.
    std::vector<std::pair<std::string, std::string>> environment;
    // Variables taken out of the player's environment at its start.
    std::vector<std::string> removedEnvironment;
    pid_t pid = -1;
    bool exited = false;
    int status = 0;
};

} // namespace playertest
