#include "core/VxModelMemory.h"

#include "core/VxThreadOwned.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VX_MODEL_MEMORY_POOLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_MODEL_MEMORY_POOLED 0
#endif
#endif
#ifndef VX_MODEL_MEMORY_POOLED
#define VX_MODEL_MEMORY_POOLED 1
#endif

namespace {

constexpr std::size_t kSizeClasses = VxModelMemory::kLargestSlot / VxModelMemory::kGranule;
// Slots passed between a thread and the shared lists at once.
constexpr std::size_t kBatch = 64;
constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Free slots passed between threads: their addresses, not lists linked
// through the slots themselves, so that taking a slot reads no memory of a
// slot that may long have left the caches.
struct Batch {
    std::size_t length = 0;
    void* slots[kBatch];
};

std::size_t sizeClassOf(std::size_t size)
{
    return size == 0 ? 0 : (size - 1) / VxModelMemory::kGranule;
}

std::size_t slotSizeOf(std::size_t sizeClass)
{
    return (sizeClass + 1) * VxModelMemory::kGranule;
}

// What the threads share: the blocks and the batches of free slots. Made
// once and never destroyed, so that objects freed while the program ends
// still find it.
class Shared {
public:
    // A batch of free slots of the class; null when there is none. The
    // caller's emptied batch, if any, is kept for the next batch given:
    // freed on the caller's thread, it would wait for the lock of the heap
    // of the thread that made it, which is busy making models meanwhile.
    std::unique_ptr<Batch> takeBatch(std::size_t sizeClass, std::unique_ptr<Batch>& emptied)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::unique_ptr<Batch>>& batches = m_batches[sizeClass];
        if (batches.empty()) {
            return nullptr;
        }
        if (emptied) {
            m_emptyBatches.push_back(std::move(emptied));
        }
        std::unique_ptr<Batch> batch = std::move(batches.back());
        batches.pop_back();
        return batch;
    }

    // Passes up to kBatch free slots of the class to the shared lists as one
    // batch (throws std::bad_alloc when there is no room for it).
    void giveSlots(std::size_t sizeClass, void* const* slots, std::size_t length)
    {
        std::unique_ptr<Batch> batch;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_emptyBatches.empty()) {
                batch = std::move(m_emptyBatches.back());
                m_emptyBatches.pop_back();
            }
        }
        if (!batch) {
            batch = std::make_unique<Batch>();
        }
        batch->length = length;
        std::copy(slots, slots + length, batch->slots);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_batches[sizeClass].push_back(std::move(batch));
    }

    // A piece to cut slots from: the rest of one a thread gave back (it may
    // be short), or the next kPieceSize bytes of the newest block.
    void takePiece(char*& begin, char*& end)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pieces.empty()) {
            begin = m_pieces.back().first;
            end = m_pieces.back().second;
            m_pieces.pop_back();
            return;
        }
        if (m_blockNext == m_blockEnd) {
            newBlock();
        }
        begin = m_blockNext;
        end = m_blockNext + VxModelMemory::kPieceSize;
        m_blockNext = end;
    }

    void givePiece(char* begin, char* end)
    {
        if (begin == end) {
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pieces.emplace_back(begin, end);
    }

    std::size_t blockCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_blocks;
    }

private:
    // Maps a block on a huge-page boundary and asks for huge pages.
    void newBlock()
    {
        const std::size_t mapped = VxModelMemory::kBlockSize + kHugePage;
        void* address = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (address == MAP_FAILED) {
            throw std::bad_alloc();
        }
        const auto start = reinterpret_cast<std::uintptr_t>(address);
        const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
        if (aligned != start) {
            munmap(address, aligned - start);
        }
        const std::uintptr_t tail = aligned + VxModelMemory::kBlockSize;
        if (tail != start + mapped) {
            munmap(reinterpret_cast<void*>(tail), start + mapped - tail);
        }
        // Where the system gives no huge pages the block works all the same.
        madvise(reinterpret_cast<void*>(aligned), VxModelMemory::kBlockSize, MADV_HUGEPAGE);
        m_blockNext = reinterpret_cast<char*>(aligned);
        m_blockEnd = m_blockNext + VxModelMemory::kBlockSize;
        ++m_blocks;
    }

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Batch>> m_batches[kSizeClasses];
    // Batches whose slots were taken, for reuse.
    std::vector<std::unique_ptr<Batch>> m_emptyBatches;
    std::vector<std::pair<char*, char*>> m_pieces;
    char* m_blockNext = nullptr;
    char* m_blockEnd = nullptr;
    std::size_t m_blocks = 0;
};

Shared& shared()
{
    static Shared* const instance = new Shared;
    return *instance;
}

// One thread's free slots and the rest of its piece.
class ThreadSlots {
public:
    // The slots and the rest of the piece go to the other threads (lost only
    // when the shared lists have no room left).
    ~ThreadSlots()
    {
        try {
            for (std::size_t sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass) {
                std::size_t& count = m_count[sizeClass];
                while (count != 0) {
                    const std::size_t length = std::min(count, kBatch);
                    count -= length;
                    shared().giveSlots(sizeClass, m_free[sizeClass].get() + count, length);
                }
            }
            shared().givePiece(m_pieceNext, m_pieceEnd);
        } catch (...) {
        }
    }

    void* allocate(std::size_t sizeClass)
    {
        std::size_t& count = m_count[sizeClass];
        if (count == 0) {
            std::unique_ptr<Batch> batch = shared().takeBatch(sizeClass, m_emptied);
            if (!batch) {
                return cut(slotSizeOf(sizeClass));
            }
            // Copied outside the shared lock: the batch has mostly left the
            // caches since it was filled.
            std::copy(batch->slots, batch->slots + batch->length, room(sizeClass));
            count = batch->length;
            m_emptied = std::move(batch);
        }
        void** free = m_free[sizeClass].get();
        --count;
        // The slot after this one is written soon: its memory is asked for
        // now, while this one is being filled.
        if (count != 0) {
            __builtin_prefetch(free[count - 1], 1);
        }
        return free[count];
    }

    void release(void* pointer, std::size_t sizeClass) noexcept
    {
        void** free = nullptr;
        try {
            free = room(sizeClass);
        } catch (...) {
            return; // no memory to keep it in: the slot is lost
        }
        std::size_t& count = m_count[sizeClass];
        free[count++] = pointer;
        if (count == kThreadSlots) {
            // The older half goes to the other threads.
            try {
                shared().giveSlots(sizeClass, free, kBatch);
            } catch (...) {
                --count; // no room in the shared lists: this slot is lost
                return;
            }
            std::copy(free + kBatch, free + kThreadSlots, free);
            count -= kBatch;
        }
    }

private:
    // The most free slots of one size a thread keeps.
    static constexpr std::size_t kThreadSlots = 2 * kBatch;

    // Where the free slots of the size class are kept, made at first use.
    void** room(std::size_t sizeClass)
    {
        std::unique_ptr<void*[]>& free = m_free[sizeClass];
        if (!free) {
            free = std::make_unique<void*[]>(kThreadSlots);
        }
        return free.get();
    }

    void* cut(std::size_t slotSize)
    {
        // A piece another thread gave back can be short: then the next.
        while (static_cast<std::size_t>(m_pieceEnd - m_pieceNext) < slotSize) {
            // What is left of the piece (a multiple of kGranule smaller
            // than a slot) becomes one free slot of its own size.
            if (m_pieceNext != m_pieceEnd) {
                release(m_pieceNext, sizeClassOf(static_cast<std::size_t>(m_pieceEnd - m_pieceNext)));
            }
            shared().takePiece(m_pieceNext, m_pieceEnd);
        }
        void* slot = m_pieceNext;
        m_pieceNext += slotSize;
        return slot;
    }

    std::unique_ptr<void*[]> m_free[kSizeClasses];
    // The batch last taken, emptied: handed back with the next one taken.
    std::unique_ptr<Batch> m_emptied;
    // How many free slots of each class the thread has.
    std::size_t m_count[kSizeClasses] = {};
    char* m_pieceNext = nullptr;
    char* m_pieceEnd = nullptr;
};

// The calling thread's slots; null once the thread has given them back as it
// ends.
ThreadSlots* threadSlots()
{
    return VxThreadOwned<ThreadSlots>::get();
}

} // namespace

void* VxModelMemory::allocate(std::size_t size)
{
    if (!VX_MODEL_MEMORY_POOLED || size > kLargestSlot) {
        return ::operator new(size);
    }
    const std::size_t sizeClass = sizeClassOf(size);
    if (ThreadSlots* slots = threadSlots()) {
        return slots->allocate(sizeClass);
    }
    // An object made while the thread ends, after its slots are gone: a
    // whole slot from the general heap, which may end in the shared lists.
    return ::operator new(slotSizeOf(sizeClass));
}

void VxModelMemory::release(void* pointer, std::size_t size) noexcept
{
    if (!pointer) {
        return;
    }
    if (!VX_MODEL_MEMORY_POOLED || size > kLargestSlot) {
        ::operator delete(pointer, size);
        return;
    }
    const std::size_t sizeClass = sizeClassOf(size);
    if (ThreadSlots* slots = threadSlots()) {
        slots->release(pointer, sizeClass);
        return;
    }
    // The thread is ending: the slot goes straight to the shared lists.
    try {
        shared().giveSlots(sizeClass, &pointer, 1);
    } catch (...) {
        // No room to keep it: the slot is lost, the program goes on.
    }
}

bool VxModelMemory::pooled()
{
    return VX_MODEL_MEMORY_POOLED != 0;
}

std::size_t VxModelMemory::blockCount()
{
    return shared().blockCount();
}
