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
};
