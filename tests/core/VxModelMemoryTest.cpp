#include "core/VxModelMemory.h"

#include "core/VxModelController.h"
#include "core/attributes/VxAttributeString.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Piece {
    unsigned char* bytes;
    std::size_t size;
};

// Fills each piece with its own byte, then checks that no other piece wrote
// over it: the pieces do not overlap.
void expectApart(const std::vector<Piece>& pieces)
{
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::memset(pieces[i].bytes, static_cast<int>(i % 251), pieces[i].size);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const unsigned char expected = static_cast<unsigned char>(i % 251);
        ASSERT_TRUE(std::all_of(pieces[i].bytes, pieces[i].bytes + pieces[i].size,
                                [expected](unsigned char byte) { return byte == expected; }))
            << "piece " << i << " of " << pieces[i].size << " bytes was overwritten";
    }
}

Piece take(std::size_t size)
{
    return Piece{static_cast<unsigned char*>(VxModelMemory::allocate(size)), size};
}

void giveBack(std::vector<Piece>& pieces)
{
    for (const Piece& piece : pieces) {
        VxModelMemory::release(piece.bytes, piece.size);
    }
    pieces.clear();
}

} // namespace

TEST(VxModelMemory, EverySizeIsAlignedAndApartAndAFreedSlotIsTheNextOfItsSize)
{
    std::vector<Piece> pieces;
    for (std::size_t size = 1; size <= VxModelMemory::kLargestSlot + 40; size += 7) {
        pieces.push_back(take(size));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pieces.back().bytes) % VxModelMemory::kGranule, 0u) << size;
    }
    expectApart(pieces);
    if (VxModelMemory::pooled()) {
        // One object freed alone gives its own memory back, at once.
        void* freed = pieces[10].bytes;
        VxModelMemory::release(freed, pieces[10].size);
        void* next = VxModelMemory::allocate(pieces[10].size);
        EXPECT_EQ(next, freed);
        pieces[10].bytes = static_cast<unsigned char*>(next);
    }
    giveBack(pieces);
    VxModelMemory::release(nullptr, 64);
}

TEST(VxModelMemory, APieceAThreadLeftShortIsNotOverrunByALargerSlot)
{
    if (!VxModelMemory::pooled()) {
        GTEST_SKIP() << "every object comes from the general heap in this build";
    }
    constexpr std::size_t kSmall = 48;
    std::vector<Piece> kept;
    // A thread cuts small slots until the piece it cuts them from (one it
    // took whole: no jump before its end) has less than the largest slot
    // left, and ends, giving that short rest back.
    std::thread([&kept] {
        unsigned char* pieceStart = nullptr;
        unsigned char* next = nullptr;
        for (;;) {
            Piece piece = take(kSmall);
            kept.push_back(piece);
            if (piece.bytes != next) {
                pieceStart = piece.bytes;
            }
            next = piece.bytes + kSmall;
            const std::size_t left = VxModelMemory::kPieceSize - static_cast<std::size_t>(next - pieceStart);
            if (left < VxModelMemory::kLargestSlot && left >= kSmall) {
                return;
            }
        }
    }).join();
    // This thread then uses up its own piece and takes that short one:
    // largest slots must not run past its end...
    for (std::size_t i = 0; i < VxModelMemory::kPieceSize / VxModelMemory::kLargestSlot + 4; ++i) {
        kept.push_back(take(VxModelMemory::kLargestSlot));
    }
    // ...into the pieces another thread takes next.
    std::thread([&kept] {
        for (std::size_t i = 0; i < 2 * VxModelMemory::kPieceSize / kSmall; ++i) {
            kept.push_back(take(kSmall));
        }
    }).join();
    expectApart(kept);
    giveBack(kept);
}

TEST(VxModelMemory, ObjectsMadeOnThreadsAndFreedElsewhereAreReusedNotTakenAgain)
{
    if (!VxModelMemory::pooled()) {
        GTEST_SKIP() << "every object comes from the general heap in this build";
    }
    // Like a load: helpers make the objects, another thread frees them; the
    // second round finds the memory of the first.
    constexpr int kThreads = 4;
    constexpr int kEach = 20000;
    std::size_t blocksAfterFirst = 0;
    for (int round = 0; round < 3; ++round) {
        std::vector<std::vector<Piece>> made(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&made, t] {
                for (int i = 0; i < kEach; ++i) {
                    made[static_cast<std::size_t>(t)].push_back(take(static_cast<std::size_t>(24 + (i % 9) * 40)));
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (std::vector<Piece>& pieces : made) {
            giveBack(pieces);
        }
        if (round == 0) {
            blocksAfterFirst = VxModelMemory::blockCount();
        }
    }
    EXPECT_EQ(VxModelMemory::blockCount(), blocksAfterFirst);
}

TEST(VxModelMemory, AModelAndItsAttributesFreeOneByOne)
{
    if (!VxModelMemory::pooled()) {
        GTEST_SKIP() << "every object comes from the general heap in this build";
    }
    std::shared_ptr<VxTestModel> kept = VxTestModel::create("Kept");
    std::shared_ptr<VxTestModel> removed = VxTestModel::create("Removed");
    new VxAttributeString("Text", removed.get());
    std::set<const void*> freed = {removed.get(), removed->attribute("Name"), removed->attribute("Text")};
    ASSERT_EQ(freed.size(), 3u);
    removed.reset();
    // The next model and attributes of those classes take the memory the
    // removed ones gave back, while the kept model stays as it was.
    std::shared_ptr<VxTestModel> next = VxTestModel::create("Next");
    new VxAttributeString("Text", next.get());
    EXPECT_EQ((std::set<const void*>{next.get(), next->attribute("Name"), next->attribute("Text")}), freed);
    EXPECT_EQ(kept->name(), "Kept");
    EXPECT_EQ(next->name(), "Next");
    VxModelController::getInstance()->clearAllModels();
}
