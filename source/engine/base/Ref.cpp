#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref()
{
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
