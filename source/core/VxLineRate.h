#pragma once

#include <chrono>
#include <cstddef>

// A line about an event that may come every frame (a refusal, a body taken
// out) written at most once a second: each event is counted, and the line
// that is due tells how many there were since the one before.
class VxLineRate {
public:
    // Counts an event; when a line is due now, the events since the last
    // line (this one included, the count then starts again), else 0.
    std::size_t count()
    {
        ++events_;
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (lineTime_ >= 0.0 && now - lineTime_ < 1.0) {
            return 0;
        }
        lineTime_ = now;
        const std::size_t events = events_;
        events_ = 0;
        return events;
    }

private:
    std::size_t events_ = 0;
    double lineTime_ = -1.0;
};
