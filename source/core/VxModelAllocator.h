#pragma once

#include "core/VxModelMemory.h"

#include <cstddef>
#include <new>

// A standard allocator over VxModelMemory, for what a model holds beside its
// attributes and is made with it: the list of its attributes, the count of
// its shared owners. They then come from the model memory's blocks too,
// instead of the general heap's fresh pages.
template <typename T>
class VxModelAllocator {
public:
    static_assert(alignof(T) <= VxModelMemory::kGranule, "model memory slots are aligned to a granule");
    using value_type = T;

    VxModelAllocator() noexcept = default;
    template <typename Other>
    VxModelAllocator(const VxModelAllocator<Other>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        return static_cast<T*>(VxModelMemory::allocate(count * sizeof(T)));
    }
    void deallocate(T* pointer, std::size_t count) noexcept { VxModelMemory::release(pointer, count * sizeof(T)); }

    template <typename Other>
    bool operator==(const VxModelAllocator<Other>&) const noexcept
    {
        return true;
    }
    template <typename Other>
    bool operator!=(const VxModelAllocator<Other>&) const noexcept
    {
        return false;
    }
};
