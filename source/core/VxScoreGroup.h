#pragma once

#include <optional>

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
    // amount, and best follows current upwards.
    void add(T amount)
    {
        current += amount;
        total += amount;
        if (current > best) {
            best = current;
        }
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
