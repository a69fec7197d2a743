#pragma once

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <functional>

namespace testsupport {

// Whether a sanitizer instruments this build: it makes every memory access
// cost more, and more so for larger amounts of memory, so that what grows how
// fast can no longer be told from the time a piece of work takes.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// The processor seconds the calling thread spends in the call: time it waits
// while other work (a test suite run in parallel) has the processor does not
// count.
inline double secondsOf(const std::function<void()>& call)
{
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
    };
    const double start = now();
    call();
    return now() - start;
}

// How much faster some work grows than a reference from the count to
// `factor` times the count. Both give the seconds of the part that counts for
// a count. The reference does the same kind of work on as much memory in a way
// known to be linear, so what a machine makes of larger amounts of memory
// (caches, pages) weighs on both alike: about 1 when the work grows linearly
// too, about `factor` when it grows quadratically.
//
// The larger count of each runs once first, untimed, so that the memory it
// needs is at hand; then the four runs take turns nine times and the quickest
// of each counts, and of three such comparisons the smallest counts.
inline double growthAgainst(std::size_t count, std::size_t factor, const std::function<double(std::size_t)>& measure,
                            const std::function<double(std::size_t)>& reference)
{
    const std::size_t larger = count * factor;
    measure(larger);
    reference(larger);
    const auto compare = [&] {
        double small = measure(count);
        double large = measure(larger);
        double referenceSmall = reference(count);
        double referenceLarge = reference(larger);
        for (int run = 1; run < 9; ++run) {
            small = std::min(small, measure(count));
            large = std::min(large, measure(larger));
            referenceSmall = std::min(referenceSmall, reference(count));
            referenceLarge = std::min(referenceLarge, reference(larger));
        }
        const auto atLeast = [](double seconds) { return std::max(seconds, 1e-9); };
        return (atLeast(large) / atLeast(small)) / (atLeast(referenceLarge) / atLeast(referenceSmall));
    };
    double smallest = compare();
    for (int comparison = 1; comparison < 3; ++comparison) {
        smallest = std::min(smallest, compare());
    }
    return smallest;
}

// How much some work grows from the count to `factor` times the count, where
// it should not grow at all: against a reference that stays the same.
inline double growthOf(std::size_t count, std::size_t factor, const std::function<double(std::size_t)>& measure)
{
    return growthAgainst(count, factor, measure, [](std::size_t) { return 1.0; });
}

} // namespace testsupport
