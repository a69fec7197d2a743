#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds references handed over by `Ref::autorelease` and drops them all on `clear`. The director
// drains the current pool once per frame, after drawing. Pools nest: constructing one makes it the
// current pool until it is destroyed (destroying drains it). Without any, a process-wide pool is made
// on first use. Safe to use from several threads; objects are released on the thread that clears.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // The innermost pool.
    static AutoreleasePool* getCurrent();

    void addObject(Ref* object);
    // Releases every held reference, in the order they were added. Objects autoreleased while this
    // runs wait for the next clear.
    void clear();
    bool contains(const Ref* object) const;
    // Number of references waiting to be released.
    std::size_t getObjectCount() const;

private:
    friend class Ref;

    // Called by a Ref being deleted while it still waits in a pool.
    static void forget(const Ref* object);

    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
    bool _clearing = false;
};

} // namespace engine
