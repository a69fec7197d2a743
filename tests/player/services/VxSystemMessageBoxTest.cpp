// The system message box runs as a program of its own, stood in for here by
// shell scripts: its exit status is the answer, a stop request ends it (with
// what it started) at once, and nothing it started outlives it, however it
// ends.

#include "player/services/VxSystemMessageBox.h"

#include "engine/platform/Application.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace {

class IdleApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return false; }
};

class VxSystemMessageBoxTest : public testing::Test {
protected:
    void TearDown() override
    {
        VxSystemMessageBox::setProgramPath("");
        // A stop request outlives the application it came to; a new
        // application clears it for the tests that follow, as a new run of
        // the player starts without one.
        IdleApplication next;
    }

    // A stand-in box: a shell script of that body.
    void useBox(const std::string& body)
    {
        const std::string path = folder.path() + "box.sh";
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
        VxSystemMessageBox::setProgramPath(path);
    }

    testsupport::TempFolder folder;
};

// Whether the process of the id written in the file ends (is gone, or only
// waits for its parent to read its end) within a few seconds; one that does
// not is killed, so that no test leaves it behind.
bool processEnded(const std::string& file)
{
    std::ifstream in(file);
    pid_t pid = 0;
    if (!(in >> pid)) {
        ADD_FAILURE() << "no process id in " << file;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        if (line.empty() || line.find(") Z ") != std::string::npos) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

TEST_F(VxSystemMessageBoxTest, TheProgramsEndIsTheAnswer)
{
    struct Case {
        const char* body;
        int answer;
    };
    // It is given the title, the message, the kind of box and the player.
    const Case cases[] = {
        {"[ \"$1\" = T ] && [ \"$2\" = 'M e' ] && [ \"$3\" = question ] && [ \"$4\" = \"$PPID\" ] && exit 1; exit 3",
         1},
        {"exit 0", 0},
        {"exit 2", -1},
        // Killed, it answers no, as a box closed without a button does.
        {"kill -9 $$", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        useBox(c.body);
        std::string error;
        EXPECT_EQ(VxSystemMessageBox::show("T", "M e", true, error), c.answer);
        EXPECT_EQ(error.empty(), c.answer >= 0) << error;
    }
    VxSystemMessageBox::setProgramPath(folder.path() + "missing");
    std::string error;
    EXPECT_EQ(VxSystemMessageBox::show("T", "M", false, error), -1);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(VxSystemMessageBoxTest, AKilledBoxLeavesNothingOfWhatItStarted)
{
    const std::string childFile = folder.path() + "child";
    useBox("sleep 60 & echo $! > '" + childFile + "'; kill -9 $$");
    std::string error;
    EXPECT_EQ(VxSystemMessageBox::show("T", "M", true, error), 0);
    EXPECT_TRUE(processEnded(childFile));
}

TEST_F(VxSystemMessageBoxTest, AStopRequestEndsTheBoxAndWhatItStartedAtOnce)
{
    // A box that waits on a process of its own and ignores SIGTERM.
    const std::string childFile = folder.path() + "child";
    useBox("trap '' TERM; sleep 60 & echo $! > '" + childFile + "'; wait; wait");
    IdleApplication application;
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        raise(SIGTERM);
    });
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_EQ(VxSystemMessageBox::show("T", "M", true, error), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    stopper.join();
    EXPECT_LT(took, std::chrono::seconds(2));
    // The box's own process went with it.
    EXPECT_TRUE(processEnded(childFile));
}
