#pragma once

// The scheduling priority of the threads that work in the background of the
// player (the loading's helpers and its read-ahead): lower than that of the
// main thread, so that the main thread and the renderer's threads keep their
// frames while those threads fill every other core. A nice value rather than
// SCHED_IDLE: on a machine busy with other work an idle-class thread would
// hardly run at all, and a nice value is weighed against the main thread's
// alone. Any thread may lower its own priority; raising it again would need
// a privilege, so none is ever raised.
class VxThreadPriority {
public:
    // How many nice steps below the main thread: a thread of the main
    // thread's priority gets about three times the time of such a thread
    // sharing its core.
    static constexpr int kBackgroundSteps = 5;

    // Puts the calling thread kBackgroundSteps below the main thread (at most
    // to the lowest priority there is); one already lower is left as it is.
    // True when the thread ends up below the main thread.
    static bool lowerCallingThread();
    // The nice value of the calling thread.
    static int callingThreadNice();
    // The nice value of the process's main thread.
    static int mainThreadNice();
};
