#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/WeakRef.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

// The cells of the watched objects. Most objects are never watched: their
// destructor only reads the count. The table outlives the program's static
// destructors, since objects may still go after them.
struct WeakCells {
    std::mutex mutex;
    std::unordered_map<const Ref*, std::shared_ptr<Ref*>> cells;
};
std::atomic<std::size_t> gWeakCount{0};

WeakCells& weakCells()
{
    static auto* table = new WeakCells();
    return *table;
}

void emptyWeakCell(const Ref* object)
{
    if (gWeakCount.load(std::memory_order_acquire) == 0) {
        return;
    }
    WeakCells& table = weakCells();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.cells.find(object);
    if (found != table.cells.end()) {
        *found->second = nullptr;
        table.cells.erase(found);
        gWeakCount.store(table.cells.size(), std::memory_order_release);
    }
}

} // namespace

std::shared_ptr<Ref*> detail::weakCellOf(Ref* object)
{
    WeakCells& table = weakCells();
    std::lock_guard<std::mutex> lock(table.mutex);
    std::shared_ptr<Ref*>& cell = table.cells[object];
    if (!cell) {
        cell = std::make_shared<Ref*>(object);
        gWeakCount.store(table.cells.size(), std::memory_order_release);
    }
    return cell;
}

Ref::~Ref()
{
    emptyWeakCell(this);
    if (_pendingAutoreleases.load() > 0) {
        AutoreleasePool::forget(this);
    }
}

void Ref::retain()
{
    _referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release()
{
    if (_referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getCurrent()->addObject(this);
    return this;
}

} // namespace engine
