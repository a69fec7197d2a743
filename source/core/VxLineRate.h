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
        return take(false);
    }
    // The events counted since the last line when a line about them is due
    // now (the count then starts again), else 0: events that stopped coming
    // are told once their second has passed, without waiting for another.
    std::size_t due() { return events_ != 0 ? take(false) : 0; }
    // The events counted since the last line, due or not (the count then
    // starts again): what is left to tell at the end.
    std::size_t rest() { return events_ != 0 ? take(true) : 0; }
    // Whether events wait for their line.
    bool waiting() const { return events_ != 0; }

private:
    std::size_t take(bool anyway)
    {
        const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (!anyway && lineTime_ >= 0.0 && now - lineTime_ < 1.0) {
            return 0;
        }
        lineTime_ = now;
        const std::size_t events = events_;
        events_ = 0;
        return events;
    }

    std::size_t events_ = 0;
    double lineTime_ = -1.0;
};
