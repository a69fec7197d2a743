#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A model being made and read on a helper thread of the loading, apart from
// the model store, which only the loading thread may use. While a build is
// current on a thread, the store gives that thread nothing and changes
// nothing for it: it refuses the build instead, and the loading thread makes
// that model once more itself. The thread's log lines are kept for the
// loading thread, which writes them when it takes the model.
class VxDetachedBuild {
public:
    // Becomes the thread's current build until it is destroyed.
    VxDetachedBuild();
    ~VxDetachedBuild();
    VxDetachedBuild(const VxDetachedBuild&) = delete;
    VxDetachedBuild& operator=(const VxDetachedBuild&) = delete;

    // The thread's current build, or null.
    static VxDetachedBuild* current() { return s_current; }
    // False on a thread without a build. During a build: true, and the build
    // is refused; the caller then leaves everything shared alone.
    static bool refuse()
    {
        if (!s_current) {
            return false;
        }
        s_current->m_refused = true;
        return true;
    }

    // The id the model of the build takes while it is made (its real one
    // comes from its record); the loading thread takes one from the store's
    // counter in its place. A second model made in one build (a model that
    // makes others) refuses the build: their ids must come from the counter.
    std::uint32_t takeId();
    bool refused() const { return m_refused; }
    // The log lines of the build, in order.
    std::vector<std::string>& logLines() { return m_logLines; }

private:
    static inline thread_local VxDetachedBuild* s_current = nullptr;

    VxDetachedBuild* m_outer;
    std::vector<std::string>* m_outerCapture;
    std::vector<std::string> m_logLines;
    std::uint32_t m_idsTaken = 0;
    bool m_refused = false;
};
