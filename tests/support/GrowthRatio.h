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

// How many times longer some work takes for `factor` times the count than
// for the count: about `factor` when it grows linearly, about its square
// when quadratically; with a factor of 30 (900 against 30) a machine busy
// with other work (a test suite run in parallel) hardly makes one look like
// the other: a bound of 150 leaves linear work five times its due. `measure` does the work for a count and gives the
// seconds of the part that counts. The larger count runs once first, untimed, so that the memory it needs is at hand;
// then each count runs nine times and its quickest run counts, and of three such comparisons the smallest growth
// counts. Keep the counts small enough (thousands) for the work to stay
// within the processor's caches at both: beyond them each step costs more,
// linear or not.
inline double growthOver(std::size_t count, std::size_t factor, const std::function<double(std::size_t)>& measure)
{
    measure(count * factor);
    const auto quickest = [&measure](std::size_t n) {
        double best = measure(n);
        for (int run = 1; run < 9; ++run) {
            best = std::min(best, measure(n));
        }
        return std::max(best, 1e-9);
    };
    double smallest = quickest(count * factor) / quickest(count);
    for (int comparison = 1; comparison < 3; ++comparison) {
        smallest = std::min(smallest, quickest(count * factor) / quickest(count));
    }
    return smallest;
}

} // namespace testsupport
