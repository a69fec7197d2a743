#include "core/VxModelMemory.h"

#include "core/VxModelAllocator.h"
#include "core/VxModelController.h"
#include "core/attributes/VxAttributeString.h"
#include "support/VxTestModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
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
    // later rounds find the memory of the ones before. The thread that frees
    // keeps a few slots of each size for itself, so the second round still
    // cuts that many new ones. From the third on, a thread may now and then
    // run out of one size while another still holds slots of it and cut a
    // piece of new memory; but one round alone needs about 14 MB (three and
    // a half blocks), so four rounds that did not reuse the memory would take
    // some fourteen blocks.
    constexpr int kThreads = 4;
    constexpr int kEach = 20000;
    std::size_t blocksAfterSecond = 0;
    for (int round = 0; round < 6; ++round) {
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
        if (round == 1) {
            blocksAfterSecond = VxModelMemory::blockCount();
        }
    }
    EXPECT_LE(VxModelMemory::blockCount(), blocksAfterSecond + 2);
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

TEST(VxModelMemory, ListsOnTheModelAllocatorGrowShrinkAndFreeWithoutOverlap)
{
    using List = std::vector<std::uint64_t, VxModelAllocator<std::uint64_t>>;
    std::size_t blocksAfterFirst = 0;
    for (int round = 0; round < 3; ++round) {
        // Lists of every size up to past the largest slot, grown one by one
        // and shrunk, as a model's attribute list is: a slot given back under
        // the wrong size would be handed out again overlapping another list.
        std::vector<List> lists(300);
        for (std::size_t i = 0; i < lists.size(); ++i) {
            for (std::size_t n = 0; n < i; ++n) {
                lists[i].push_back(i * 1000 + n);
            }
            if (i % 2 == 0) {
                lists[i].shrink_to_fit();
            }
        }
        for (std::size_t i = 0; i < lists.size(); i += 3) {
            List().swap(lists[i]);
        }
        std::vector<std::shared_ptr<VxTestModel>> models;
        for (int n = 0; n < 200; ++n) {
            models.push_back(VxTestModel::create("Model " + std::to_string(n)));
        }
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const std::size_t expected = i % 3 == 0 ? 0 : i;
            ASSERT_EQ(lists[i].size(), expected);
            for (std::size_t n = 0; n < expected; ++n) {
                ASSERT_EQ(lists[i][n], i * 1000 + n) << "list " << i;
            }
        }
        EXPECT_EQ(models.back()->name(), "Model 199");
        models.clear();
        VxModelController::getInstance()->clearAllModels();
        if (round == 0) {
            blocksAfterFirst = VxModelMemory::blockCount();
        }
    }
    // The lists, the models and the counts of their owners went back and
    // were taken again.
    EXPECT_EQ(VxModelMemory::blockCount(), blocksAfterFirst);
}
