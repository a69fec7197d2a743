#pragma once

#include "core/VxScoreGroup.h"

#include <cstdint>

// The score record of one scene: distance, points and coins. A new entry has
// every value 0 and no snapshots.
struct VxScoreEntry {
    VxScoreGroup<float> distance;
    VxScoreGroup<std::int32_t> points;
    VxScoreGroup<std::int32_t> coins;

    // Keeps each group's current value in its snapshot (made when missing;
    // the snapshot's best and total stay as they are).
    void storeSnapshot();
    // Each group's current value becomes its snapshot's, or 0 without one.
    void restoreSnapshot();
    // Each current value becomes 0, with `all` also best and total; each
    // snapshot (made when missing) gets current 0.
    void resetScoreTriples(bool all);
};
