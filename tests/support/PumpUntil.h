#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Calls the frame entry point until the condition holds or the time is up
// (the dummy audio driver mixes in real time). Returns the condition.
inline bool pumpUntil(const std::function<void()>& frame, const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace testsupport
