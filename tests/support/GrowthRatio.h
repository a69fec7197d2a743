#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>

namespace testsupport {

// How many times longer the work takes for ten times the size than for the
// size: about 10 when it grows linearly, about 100 when quadratically. Each
// size runs three times and its quickest run counts, so that a moment
// another process takes on a busy machine does not count.
inline double tenfoldGrowth(std::size_t size, const std::function<void(std::size_t)>& work)
{
    const auto quickest = [&work](std::size_t count) {
        double best = 0.0;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            work(count);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            best = run == 0 ? seconds : std::min(best, seconds);
        }
        return std::max(best, 1e-9);
    };
    return quickest(size * 10) / quickest(size);
}

} // namespace testsupport
