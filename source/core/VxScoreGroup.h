#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

// One running score of a scene: the value of the current play, the best value
// reached and the sum over all plays (float for distance, signed 32-bit for
// points and coins), with an optional snapshot of the same three values from
// which a restarted play resumes. Copying a group copies its snapshot.
template <typename T>
struct VxScoreGroup {
    struct Values {
        T current{};
        T best{};
        T total{};
    };

    T current{};
    T best{};
    T total{};
    std::optional<Values> snapshot;

    // The one rule by which play counts: current and total grow by the
    // amount, and best follows current upwards. Integer scores stay within
    // [0, the largest int32]: a negative amount lowers them to no less than 0
    // and a large one saturates instead of wrapping.
    void add(T amount)
    {
        if constexpr (std::is_integral_v<T>) {
            current = saturated(static_cast<std::int64_t>(current) + amount);
            total = saturated(static_cast<std::int64_t>(total) + amount);
        } else {
            current += amount;
            total += amount;
        }
        if (current > best) {
            best = current;
        }
    }

    static T saturated(std::int64_t value)
    {
        return static_cast<T>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
    }
};

// Current becomes 0, with `all` also best and total; the snapshot (made when
// missing) gets current 0.
template <typename T>
void resetScoreGroup(VxScoreGroup<T>& group, bool all)
{
    group.current = T{};
    if (all) {
        group.best = T{};
        group.total = T{};
    }
    if (!group.snapshot) {
        group.snapshot.emplace();
    }
    group.snapshot->current = T{};
}
