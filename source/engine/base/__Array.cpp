/*
 * Builds an ordered list that retains each object on entry and releases it on removal, refusing
 * null, the list itself and what would pass the element or nesting limit.
 */
#include "engine/base/__Array.h"

#include "engine/base/Log.h"
#include "engine/base/__Dictionary.h"

namespace engine {

__Array::~__Array()
{
    removeAllObjects();
}

__Array* __Array::create()
{
    auto* array = new __Array();
    array->autorelease();
    return array;
}

bool __Array::addObject(Ref* object)
{
    if (object == nullptr) {
        return false;
    }
    if (_objects.size() >= kMaxCount) {
        log("[__Array] more than %zu elements, the rest are refused", kMaxCount);
        return false;
    }
    unsigned int inner = __Dictionary::nestingDepthOf(object);
    if (object == this || inner >= __Dictionary::kMaxNestingDepth) {
        log("[__Array] nesting deeper than %u levels refused", __Dictionary::kMaxNestingDepth);
        return false;
    }
    object->retain();
    _objects.push_back(object);
    // One more than the deepest element: a text (depth 0) leaves it at 1, an array of depth 2
    // raises it to 3.
    if (inner + 1 > _nestingDepth) {
        _nestingDepth = inner + 1;
    }
    return true;
}

Ref* __Array::getObjectAtIndex(std::size_t index) const
{
    return index < _objects.size() ? _objects[index] : nullptr;
}

void __Array::removeAllObjects()
{
    std::vector<Ref*> objects;
    // Emptied before the releases, so a destructor that reaches this array finds no released
    // pointers.
    objects.swap(_objects);
    _nestingDepth = 1;
    for (Ref* object : objects) {
        object->release();
    }
}

} // namespace engine
