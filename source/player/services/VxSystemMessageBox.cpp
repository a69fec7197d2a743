#include "player/services/VxSystemMessageBox.h"

#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string s_programPath;

// How often the wait looks for a stop request or a close of the window.
constexpr std::chrono::milliseconds kWaitStep(10);
// How long the box's group has to end itself before it is killed.
constexpr std::chrono::milliseconds kEndingTime(200);

// Whether the player is to end: a stop request, or a close of its window.
bool playerEnding()
{
    if (engine::Application::stopRequested()) {
        return true;
    }
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return view != nullptr && view->closeRequestPending();
}

// Whether the box's leader ended within `limit`. It is left unreaped: its
// id, which is its group's too, stays taken until the group is ended.
bool leaderEnded(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        siginfo_t info = {};
        const int result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if ((result == 0 && info.si_pid == pid) || (result < 0 && errno != EINTR)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Kills what is left of the box's group, however its leader ended (the
// system's box may run in a process of its own, which a killed leader
// leaves behind with its window), then reaps the leader; its status. The
// group is only reached while the leader is still an unreaped child: its
// id cannot have passed to another group.
int endGroup(pid_t pid)
{
    siginfo_t info = {};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
        kill(-pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Ends the box's process group: the box ends its own group and waits for
// it; a group that does not end in time is killed.
void endBox(pid_t pid)
{
    kill(pid, SIGTERM);
    leaderEnded(pid, kEndingTime);
    endGroup(pid);
}

} // namespace

void VxSystemMessageBox::setProgramPath(const std::string& path)
{
    s_programPath = path;
}

int VxSystemMessageBox::show(const std::string& title, const std::string& message, bool question, std::string& error)
{
    const std::string program =
        s_programPath.empty() ? engine::FileUtils::executableFolder() + "/vxmessagebox" : s_programPath;
    std::vector<std::string> texts = {program, title, message, question ? "question" : "ok", std::to_string(getpid())};
    // The box is placed over the game's window.
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view != nullptr && view->isOpenGLReady()) {
        const engine::Vec2 position = view->getWindowPosition();
        const engine::Size size = view->getWindowSize();
        for (float value : {position.x, position.y, size.width, size.height}) {
            texts.push_back(std::to_string(static_cast<int>(value)));
        }
    }
    std::vector<char*> arguments;
    for (std::string& text : texts) {
        arguments.push_back(text.data());
    }
    arguments.push_back(nullptr);

    // A group of its own, every signal at its default and none blocked: the
    // player's own handlers and mask are not the box's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), nullptr, &attributes, arguments.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        error = program + ": " + std::strerror(spawned);
        return -1;
    }

    while (!leaderEnded(pid, kWaitStep)) {
        if (playerEnding()) {
            endBox(pid);
            return 0;
        }
    }
    const int status = endGroup(pid);
    // A box killed counts as no, as one closed without a button does.
    if (WIFSIGNALED(status)) {
        return 0;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0 || code == 1) {
        return code;
    }
    error = program + " ended with status " + std::to_string(status);
    return -1;
}
