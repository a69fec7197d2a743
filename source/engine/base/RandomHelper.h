#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's one shared random engine, a 32-bit Mersenne twister seeded from the system at first
// use. Main thread only.
class RandomHelper {
public:
    static std::mt19937& getEngine();
    static void seed(std::uint32_t value) { getEngine().seed(value); }

    // Uniform integer in [min, max], both included.
    template <typename T>
    static T random_int(T min, T max)
    {
        std::uniform_int_distribution<T> dist(min, max);
        return dist(getEngine());
    }

    // Uniform real number in [min, max).
    template <typename T>
    static T random_real(T min, T max)
    {
        std::uniform_real_distribution<T> dist(min, max);
        return dist(getEngine());
    }
};

} // namespace engine
