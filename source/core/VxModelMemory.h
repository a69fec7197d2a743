#pragma once

#include <cstddef>
#include <new>

// The memory models and attributes live in. A game's models are many small
// objects made all at once while loading, mostly on the loading's helper
// threads: taken one by one from the general heap, each first touch of a
// fresh page costs a page fault, and those faults cost more than the
// loading's own work. Here they come from large blocks instead, asked for as
// transparent huge pages where the system allows it, cut into slots of a few
// sizes; a freed slot is kept for the next object of its size, so a model
// removed later gives its memory back one by one, and a game loaded again
// reuses the memory of the one before. Blocks are never given back to the
// system.
//
// Each thread keeps the slots it frees and cuts new ones from a piece of a
// block of its own; whole batches of slots pass through shared lists, so a
// model made on a helper thread and freed on another is reused there. Objects
// larger than kLargestSlot come from the general heap.
//
// Builds with AddressSanitizer take every object from the general heap, so
// that a use after free or a leak of a model is still reported.
class VxModelMemory {
public:
    // Slot sizes are multiples of kGranule, which is also their alignment.
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargestSlot = 4096;
    // What a thread cuts its new slots from at a time: a piece of a block.
    static constexpr std::size_t kPieceSize = 64 * 1024;
    // The size of a block: two huge pages on x86-64.
    static constexpr std::size_t kBlockSize = std::size_t(4) << 20;

    // Memory for an object of the size (throws std::bad_alloc when the
    // system has none).
    static void* allocate(std::size_t size);
    // Gives back the memory of an object of the size, as allocate returned
    // it; null is ignored.
    static void release(void* pointer, std::size_t size) noexcept;

    // False where every object comes from the general heap
    // (AddressSanitizer builds).
    static bool pooled();
    // How many blocks have been taken from the system so far.
    static std::size_t blockCount();
};

// The class-scope operators of a class whose objects live in VxModelMemory
// (its subclasses inherit them; the size the deleting destructor passes is
// that of the object's own class).
#define VX_MODEL_MEMORY_OPERATORS                                                                                      \
    static void* operator new(std::size_t size)                                                                        \
    {                                                                                                                  \
        return VxModelMemory::allocate(size);                                                                          \
    }                                                                                                                  \
    static void operator delete(void* pointer, std::size_t size) noexcept                                              \
    {                                                                                                                  \
        VxModelMemory::release(pointer, size);                                                                         \
    }                                                                                                                  \
    static void* operator new(std::size_t size, std::align_val_t alignment)                                            \
    {                                                                                                                  \
        return ::operator new(size, alignment);                                                                        \
    }                                                                                                                  \
    static void operator delete(void* pointer, std::size_t size, std::align_val_t alignment) noexcept                  \
    {                                                                                                                  \
        ::operator delete(pointer, size, alignment);                                                                   \
    }
