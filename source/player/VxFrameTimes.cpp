/*
 * Measures the gaps between ticks, after leaving out the first ones.
 */
#include "player/VxFrameTimes.h"

#include <algorithm>

void VxFrameTimes::tick(Clock::time_point now)
{
    if (m_started && m_toSkip > 0) {
        --m_toSkip;
    } else if (m_started) {
        m_longest = std::max(m_longest, now - m_last);
        ++m_count;
    }
    // Updated for skipped frames too: skipping one, ticks at 0, 50, 66 and 86 ms give count 2,
    // longest 20.
    m_last = now;
    m_started = true;
}

void VxFrameTimes::reset()
{
    *this = VxFrameTimes(m_skipped);
}

double VxFrameTimes::longestMilliseconds() const
{
    return std::chrono::duration<double, std::milli>(m_longest).count();
}
