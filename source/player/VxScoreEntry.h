#pragma once

#include "player/VxScoreGroup.h"

#include <cstdint>

// The score record of one scene: distance, points and coins. A new entry has
// every value 0 and no snapshots.
struct VxScoreEntry {
    VxScoreGroup<float> distance;
    VxScoreGroup<std::int32_t> points;
    VxScoreGroup<std::int32_t> coins;
};
