/*
 * Computes smooth one-dimensional noise by blending the slopes assigned to the two whole numbers
 * around the input. The slopes and a shuffled index table are filled from VxRandom on the first
 * call and reused afterwards, so the same input keeps giving the same value within a run.
 */
#include "player/world2d/VxNoise.h"

#include "core/VxRandom.h"

#include <cmath>

namespace {

constexpr int kTableSize = 0x100;
constexpr int kTableMask = 0xff;
constexpr float kOffset = 0x1000;
constexpr double kLargestInput = 2.0e9;
// Room for the table twice plus two entries, so an index slightly past the first copy still finds
// the repeated values.
constexpr int kEntries = kTableSize + kTableSize + 2;

struct NoiseTables {
    int p[kEntries];
    float g1[kEntries];
    float g2[kEntries][2];
    float g3[kEntries][3];
};

float randomGradient()
{
    // For draws that are not negative the result runs from -1 (remainder 0) to 255/256 (remainder
    // 511).
    return static_cast<float>((VxRandom::next() % (kTableSize + kTableSize)) - kTableSize) / kTableSize;
}

void normalise(float* v, int count)
{
    float squared = 0.0f;
    for (int i = 0; i < count; ++i) {
        squared += v[i] * v[i];
    }
    const float length = std::sqrt(squared);
    // A zero gradient stays zero rather than becoming NaN.
    if (length == 0.0f) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        v[i] = v[i] / length;
    }
}

// The tables, built on the first call; the draws follow the reference order.
const NoiseTables& tables()
{
    static NoiseTables built;
    static bool ready = false;
    if (ready) {
        return built;
    }
    int i = 0;
    for (; i < kTableSize; ++i) {
        built.p[i] = i;
        built.g1[i] = randomGradient();
        for (float& component : built.g2[i]) {
            component = randomGradient();
        }
        normalise(built.g2[i], 2);
        for (float& component : built.g3[i]) {
            component = randomGradient();
        }
        normalise(built.g3[i], 3);
    }
    // Shuffles from entry 255 down to 1; i is still 256 from the loop above.
    while (--i) {
        const int k = built.p[i];
        const int j = VxRandom::next() % kTableSize;
        built.p[i] = built.p[j];
        built.p[j] = k;
    }
    for (i = 0; i < kTableSize + 2; ++i) {
        built.p[kTableSize + i] = built.p[i];
        built.g1[kTableSize + i] = built.g1[i];
        for (int j = 0; j < 2; ++j) {
            built.g2[kTableSize + i][j] = built.g2[i][j];
        }
        for (int j = 0; j < 3; ++j) {
            built.g3[kTableSize + i][j] = built.g3[i][j];
        }
    }
    ready = true;
    return built;
}

} // namespace

double noise1(double x)
{
    const NoiseTables& table = tables();
    // The whole part must fit an int; a value beyond (or NaN) has no noise.
    if (!(std::fabs(x) < kLargestInput)) {
        return 0.0;
    }
    // The offset lets the cast below round down for negative inputs as far as -4096: -0.25 becomes
    // 4095.75, with whole part 4095 and fraction 0.75. As a multiple of 256 it leaves the table
    // index unchanged.
    const float t = static_cast<float>(x) + kOffset;
    const int whole = static_cast<int>(t);
    const int b0 = whole & kTableMask;
    const int b1 = (b0 + 1) & kTableMask;
    const float r0 = t - static_cast<float>(whole);
    const float r1 = r0 - 1.0f;
    // Eases the blend from 0 to 1 with flat ends: a fraction of 0.25 gives 0.15625 and 0.5 gives
    // 0.5.
    const float s = static_cast<float>(r0 * r0 * (3.0 - 2.0 * r0));
    const float u = r0 * table.g1[table.p[b0]];
    const float v = r1 * table.g1[table.p[b1]];
    return u + s * (v - u);
}
