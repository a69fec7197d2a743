/*
 * Tracks an incremental load through an attributes pass, a connections pass and a done state, and
 * turns the number of finished names into a progress value. nextPhase moves between the states and
 * clears the finished names, so updateProgress measures each pass from zero again while the stored
 * progress does not fall.
 */
#include "core/VxModelLoadState.h"

#include <algorithm>

VxModelLoadState::VxModelLoadState() : finishedNames(8)
{
    reset();
}

void VxModelLoadState::reset()
{
    className = kFirstClassName;
    fileIndex = 0;
    finishedNames.clear();
    phase = 0;
    firstEntry = true;
    progress.store(0);
}

std::string VxModelLoadState::currentFileName() const
{
    if (phase != 0 && phase != 1) {
        return std::string();
    }
    return modelFileName(className, fileIndex, phase == 1);
}

std::string VxModelLoadState::modelFileName(const std::string& className, std::int32_t fileIndex, bool connections)
{
    return className + "." + std::to_string(fileIndex) + (connections ? ".connections.pack" : ".attributes.pack");
}

std::int32_t VxModelLoadState::nextPhase()
{
    if (phase == 2) {
        return phase;
    }
    className = kFirstClassName;
    fileIndex = 0;
    finishedNames.clear();
    if (phase == 1) {
        progress.store(100);
    }
    ++phase;
    firstEntry = true;
    return phase;
}

std::int32_t VxModelLoadState::updateProgress(std::size_t classCount)
{
    // With no classes the pass counts as finished, which also avoids dividing by zero.
    const double share = classCount == 0 ? 1.0 : static_cast<double>(finishedNames.size()) / classCount;
    const std::int32_t computed = static_cast<std::int32_t>(phase * 50.0 + share * 50.0);
    // A package can hold more files of one kind than there are classes: the
    // value then stays at the end of the pass's half instead of passing it.
    const std::int32_t low = std::min(phase, 2) * 50;
    const std::int32_t high = std::min(low + 50, 100);
    // In phase 1 with 3 of 4 classes finished, 50 + 37.5 is cut to 87; a stored 90 would stay.
    const std::int32_t value = std::max(progress.load(), std::clamp(computed, low, high));
    progress.store(value);
    return value;
}
