#pragma once

#include <string>

// The system's message box, shown by the helper program `vxmessagebox`
// (beside the executable) as the leader of a process group of its own. The
// player waits for its answer as for a box of its own process, but a stop
// request (SIGTERM, SIGINT) or the close of the game window ends the box's
// whole group at once and counts as no: a box in the player's own process
// keeps the player waiting until it is answered, and its process outlives a
// player that is killed. Whenever the program ends, however it ends (killed
// too, which counts as no), what is left of its group is killed. Main
// thread only.
class VxSystemMessageBox {
public:
    // 1 for yes (or OK), 0 for no (the box closed without a button, the
    // program killed, or ended by a stop request or the window's close), -1
    // when no box could be shown: `error` then says why.
    static int show(const std::string& title, const std::string& message, bool question, std::string& error);

    // The helper program; "" for `vxmessagebox` beside the executable.
    static void setProgramPath(const std::string& path);
};
