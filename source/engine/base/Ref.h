#pragma once

#include <atomic>

namespace engine {

// Reference counting for engine objects. A new object holds one reference, owned by its creator;
// `retain` adds one, `release` drops one and deletes the object at zero. `autorelease` hands one
// reference to the current autorelease pool, which drops it when the director drains the pool after
// the frame. An object whose only reference is its creator's may simply be deleted; deleting an object
// that is still waiting in a pool takes it out of the pool first.
class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    // Returns this object, so that `return node->autorelease();` reads naturally.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount.load(std::memory_order_relaxed); }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    friend class AutoreleasePool;

    std::atomic<unsigned int> _referenceCount{1};
    // How many of this object's references are held by autorelease pools.
    std::atomic<unsigned int> _pendingAutoreleases{0};
};

template <class T>
struct RetainedType {
    using type = T;
};

// Points `member` at `value`, retaining the new object and releasing the old one (either may be null).
template <class T>
void assignRetained(T*& member, typename RetainedType<T>::type* value)
{
    if (value != nullptr) {
        value->retain();
    }
    if (member != nullptr) {
        member->release();
    }
    member = value;
}

} // namespace engine
