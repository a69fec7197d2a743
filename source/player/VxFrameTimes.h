#pragma once

#include <chrono>
#include <cstddef>

// The times between the frames of one stretch of frames (the loading
// screen's): how many there were and the longest, for the log.
class VxFrameTimes {
public:
    using Clock = std::chrono::steady_clock;

    // The first `skipped` frame times are left out: the first frames of a
    // screen draw it for the first time (the renderer builds its shaders and
    // takes the textures), which no later frame repeats.
    explicit VxFrameTimes(std::size_t skipped = 0) : m_skipped(skipped) {}

    // Called once per frame; the first call only starts the count.
    void tick() { tick(Clock::now()); }
    void tick(Clock::time_point now);
    // Forgets the frames so far: the next tick starts again, and as many
    // frame times are left out as at the start.
    void reset();

    // The frame times measured (one fewer than the ticks).
    std::size_t count() const { return m_count; }
    // The longest frame time in milliseconds; 0 before two ticks.
    double longestMilliseconds() const;

private:
    std::size_t m_skipped;
    std::size_t m_toSkip = m_skipped;
    Clock::time_point m_last{};
    bool m_started = false;
    std::size_t m_count = 0;
    Clock::duration m_longest{};
};
