#pragma once

#include "engine/base/Ref.h"

#include <memory>

namespace engine {

namespace detail {
// The cell that says whether a watched object still lives: it points at the
// object until the object's destructor empties it. One cell per watched
// object, shared by every weak handle to it.
std::shared_ptr<Ref*> weakCellOf(Ref* object);
} // namespace detail

// A handle to a reference-counted object that neither keeps it alive nor
// outlives it: once the object is destroyed, get() gives null. The handle
// holds no reference; the object's destructor empties every handle to it.
// Only objects that someone watches pay for it (a cell kept beside them).
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(T* object) : cell_(object != nullptr ? detail::weakCellOf(object) : nullptr) {}

    T* get() const { return cell_ ? static_cast<T*>(*cell_) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { cell_.reset(); }

private:
    std::shared_ptr<Ref*> cell_;
};

} // namespace engine
