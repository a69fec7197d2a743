/*
 * The atomic increment gives simultaneous callers different numbers, starting at 1.
 */
#include "core/VxTypeHash.h"

#include <atomic>

std::uint32_t nextTypeHash()
{
    static std::atomic<std::uint32_t> counter{0};
    return ++counter;
}
