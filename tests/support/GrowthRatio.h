#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>

namespace testsupport {

// The seconds the call takes.
inline double secondsOf(const std::function<void()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How many times longer some work takes for ten times the count than for
// the count: about 10 when it grows linearly, about 100 when quadratically.
// `measure` does the work for a count and gives the seconds of the part
// that counts. The larger count runs once first, untimed, so that the
// memory it needs is at hand; then each count runs five times and its
// quickest run counts, so that a moment another process takes on a busy
// machine does not. Keep the counts small enough (thousands) for the work
// to stay within the processor's caches at both: beyond them each step
// costs more, linear or not.
inline double tenfoldGrowth(std::size_t count, const std::function<double(std::size_t)>& measure)
{
    measure(count * 10);
    const auto quickest = [&measure](std::size_t n) {
        double best = measure(n);
        for (int run = 1; run < 5; ++run) {
            best = std::min(best, measure(n));
        }
        return std::max(best, 1e-9);
    };
    return quickest(count * 10) / quickest(count);
}

} // namespace testsupport
