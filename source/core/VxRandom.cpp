/*
 * Serves all draws from one mutex-guarded state: an installed source answers first, otherwise the
 * engine does.
 */
#include "core/VxRandom.h"

#include <mutex>
#include <random>
#include <utility>

namespace {

struct RandomState {
    std::mutex mutex;
    std::mt19937 engine;
    std::uniform_int_distribution<int> distribution{0, VxRandom::kMax};
    std::function<int()> source;
};

RandomState& state()
{
    static RandomState instance;
    return instance;
}

} // namespace

int VxRandom::next()
{
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.source) {
        // The source runs with the mutex held, so it must not call back into this class.
        return s.source();
    }
    return s.distribution(s.engine);
}

float VxRandom::nextSignedUnit()
{
    // A draw of 0 gives -1, 32767 gives 1 and 16384 gives about 0.00003; no draw gives exactly 0.
    return static_cast<float>(next()) / static_cast<float>(kMax) * 2.0f - 1.0f;
}

void VxRandom::seed(std::uint32_t value)
{
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.engine.seed(value);
    // Drops anything the distribution may have kept from earlier draws, so that equal seeds give
    // equal runs.
    s.distribution.reset();
}

void VxRandom::setSource(std::function<int()> source)
{
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.source = std::move(source);
}
