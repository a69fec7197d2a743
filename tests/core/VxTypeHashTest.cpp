/*
 * Checks that type hashes differ between classes and that a class keeps one hash, even when eight
 * threads ask for it at once.
 */
#include "core/VxTypeHash.h"

#include "core/VxModel.h"
#include "core/attributes/VxAttribute.h"
#include "core/attributes/VxAttributeFloat.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxAttributeKey.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

// Kept for this test, so that the threads below are the first here to ask for its hash.
struct FirstAskedByTwoThreads {};

} // namespace

TEST(VxTypeHash, DistinctPerClassAndTakenOnce)
{
    const std::set<std::uint32_t> hashes = {
        VxModel::staticTypeHash(),          VxBaseAttribute::staticTypeHash(), VxAttribute::staticTypeHash(),
        VxAttributeFloat::staticTypeHash(), VxAttributeInt::staticTypeHash(),  VxAttributeKey::staticTypeHash(),
    };
    // A set drops duplicates, so six entries mean that no two of these classes share a hash.
    EXPECT_EQ(hashes.size(), 6u);
    EXPECT_EQ(VxAttributeKey::staticTypeHash(), VxAttributeKey::staticTypeHash());

    std::vector<std::uint32_t> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector that already has its full size, so no lock is
    // needed; `i` is captured by value because the loop moves on.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = typeHashOf<FirstAskedByTwoThreads>(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::uint32_t hash : seen) {
        EXPECT_EQ(hash, seen[0]);
    }
    EXPECT_EQ(hashes.count(seen[0]), 0u);
}
