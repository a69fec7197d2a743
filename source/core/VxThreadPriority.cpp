#include "core/VxThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int kLowestPriority = 19;

// The nice value of one thread (Linux keeps one per thread); 0 when it
// cannot be read.
int niceOf(pid_t thread)
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    return nice == -1 && errno != 0 ? 0 : nice;
}

} // namespace

bool VxThreadPriority::lowerCallingThread()
{
    const int main = mainThreadNice();
    const int wanted = std::min(main + kBackgroundSteps, kLowestPriority);
    const pid_t self = gettid();
    if (niceOf(self) < wanted) {
        // A refusal only leaves the thread where it is.
        setpriority(PRIO_PROCESS, static_cast<id_t>(self), wanted);
    }
    return niceOf(self) > main;
}

int VxThreadPriority::callingThreadNice()
{
    return niceOf(gettid());
}

int VxThreadPriority::mainThreadNice()
{
    return niceOf(getpid());
}
