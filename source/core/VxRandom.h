#pragma once

#include <cstdint>
#include <functional>

// The program's one source of "rand"-style numbers: uniform integers from 0 to
// 32767 drawn from one process-wide, seedable engine. Everything that draws a
// random variation uses it, so a seed makes a whole run repeatable.
class VxRandom {
public:
    static constexpr int kMax = 32767;

    // The next draw, 0 to kMax.
    static int next();
    // A draw mapped onto [-1, 1] in steps of 2 / kMax, in 32-bit floats:
    // next() / 32767 * 2 - 1.
    static float nextSignedUnit();
    // Restarts the engine from a seed.
    static void seed(std::uint32_t value);
    // Makes every draw come from a function instead of the engine (tests fix
    // their draws with it); an empty function returns to the engine.
    static void setSource(std::function<int()> source);
};
