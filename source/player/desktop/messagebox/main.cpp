// vxmessagebox: the player's system message box, in a process of its own.
//
//     vxmessagebox TITLE MESSAGE ok|question PLAYER_PID [X Y WIDTH HEIGHT]
//
// Shows the message with an OK button, or as a question with No and Yes, over
// the player's window (its place and size on the screen, when given; else
// over the first display), and
// ends with 1 for OK or Yes, 0 for No or a box closed without a button, 2
// when no box could be shown (the reason on standard error). The player
// starts it as the leader of a process group of its own and waits for it,
// so that a stop request or the window's close ends the box: a box shown in
// the player's own process keeps the player waiting until it is answered.
//
// The system's box may run in a further process of its own; on SIGTERM,
// SIGINT or SIGHUP, and when the player ends, the whole group ends at once
// and the box's own process is waited for. A leader killed can do neither:
// the player then kills what is left of the group.

#include <SDL.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// The largest window the library makes.
constexpr int kLargestWindow = 16384;

extern "C" void endGroup(int)
{
    // The leader ends the rest of its group (the system's box, which took
    // this handler along) and waits for it, so that no process is left.
    if (getpgrp() == getpid()) {
        signal(SIGTERM, SIG_IGN);
        kill(0, SIGTERM);
        while (waitpid(-1, nullptr, 0) > 0) {
        }
    }
    _exit(0);
}

// The whole number of the text, or false.
bool readNumber(const char* text, int& number)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < INT_MIN / 4 || value > INT_MAX / 4) {
        return false;
    }
    number = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    SDL_Rect over = {};
    const bool placed = argc == 9 && readNumber(argv[5], over.x) && readNumber(argv[6], over.y) &&
                        readNumber(argv[7], over.w) && readNumber(argv[8], over.h);
    if ((argc != 5 && !placed) || (std::strcmp(argv[3], "ok") != 0 && std::strcmp(argv[3], "question") != 0)) {
        std::fputs("usage: vxmessagebox TITLE MESSAGE ok|question PLAYER_PID [X Y WIDTH HEIGHT]\n", stderr);
        return 2;
    }
    struct sigaction action = {};
    action.sa_handler = endGroup;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    // The box goes with the player, however the player ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != static_cast<pid_t>(std::strtol(argv[4], nullptr, 10))) {
        return 0;
    }

    const bool question = std::strcmp(argv[3], "question") == 0;
    const SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"},
    };
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = argv[1];
    data.message = argv[2];
    data.numbuttons = question ? 2 : 1;
    data.buttons = question ? yesNo : ok;
    // The box belongs to a window of the player's own windowing system (an
    // unseen one): without one, the library may look for another program
    // to show it. The library places a box across the middle of that window
    // and a third of the way down it, counted from the window's corner as
    // the window system tells it (which it counts twice for a window never
    // shown): a window at the screen's corner reaching as far again beyond
    // the player's window puts the box there over the player's window.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (!placed && SDL_GetDisplayBounds(0, &over) != 0) {
            over = {0, 0, 1, 1};
        }
        const int width = std::clamp(2 * over.x + over.w, 1, kLargestWindow);
        const int height = std::clamp(3 * over.y + over.h, 1, kLargestWindow);
        data.window = SDL_CreateWindow(argv[1], 0, 0, width, height, SDL_WINDOW_HIDDEN);
    }
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 2;
    }
    // Closing the box without a button counts as no.
    return pressed == 1 ? 1 : 0;
}
