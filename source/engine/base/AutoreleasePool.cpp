#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

// One lock for every pool: it guards the stack of pools and their lists. Recursive, because releasing
// an object runs its destructor, which may autorelease or delete other objects. The lock, the stack and
// the process-wide pool are never destroyed: objects deleted by other static destructors at exit may
// still reach them.
std::recursive_mutex& poolMutex()
{
    static auto* mutex = new std::recursive_mutex();
    return *mutex;
}

std::vector<AutoreleasePool*>& poolStack()
{
    static auto* stack = new std::vector<AutoreleasePool*>();
    return *stack;
}

AutoreleasePool* gProcessPool = nullptr;

} // namespace

AutoreleasePool::AutoreleasePool()
{
    std::lock_guard<std::recursive_mutex> lock(poolMutex());
    poolStack().push_back(this);
}

AutoreleasePool::~AutoreleasePool()
{
    clear();
    std::lock_guard<std::recursive_mutex> lock(poolMutex());
    auto& stack = poolStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

AutoreleasePool* AutoreleasePool::getCurrent()
{
    std::lock_guard<std::recursive_mutex> lock(poolMutex());
    if (poolStack().empty()) {
        gProcessPool = new AutoreleasePool();
    }
    return poolStack().back();
}

void AutoreleasePool::addObject(Ref* object)
{
    std::lock_guard<std::recursive_mutex> lock(poolMutex());
    object->_pendingAutoreleases.fetch_add(1);
    _objects.push_back(object);
}

void AutoreleasePool::clear()
{
    std::lock_guard<std::recursive_mutex> lock(poolMutex());
    if (_clearing) {
        return;
    }
    _clearing = true;
    _draining.swap(_objects);
    // Index loop: releasing may null out later entries (an object deleted by another's destructor).
    for (std::size_t i = 0; i < _draining.size(); ++i) {
        Ref* object = _draining[i];
        if (object) {
            _draining[i] = nullptr;
            object->_pendingAutoreleases.fetch_sub(1);
            object->release();
        }
    }
    _draining.clear();
    _clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const
{
    std::lock_guard<std::recursive_mutex> lock(poolMutex());
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end() ||
           std::find(_draining.begin(), _draining.end(), object) != _draining.end();
}

std::size_t AutoreleasePool::getObjectCount() const
{
    std::lock_guard<std::recursive_mutex> lock(poolMutex());
    return _objects.size() + static_cast<std::size_t>(std::count_if(_draining.begin(), _draining.end(),
                                                                    [](const Ref* r) { return r != nullptr; }));
}

void AutoreleasePool::forget(const Ref* object)
{
    std::lock_guard<std::recursive_mutex> lock(poolMutex());
    for (AutoreleasePool* pool : poolStack()) {
        auto& objects = pool->_objects;
        objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
        std::replace(pool->_draining.begin(), pool->_draining.end(), const_cast<Ref*>(object),
                     static_cast<Ref*>(nullptr));
    }
}

} // namespace engine
