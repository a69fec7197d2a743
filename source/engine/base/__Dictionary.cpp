/*
 * Keeps the map in two parts: a vector of entries in key order and a hash index from key to
 * position in that vector. Lookups go through the index, so every change must leave each indexed
 * position equal to the entry's real place. An object is retained on entry and released when it is
 * replaced or removed.
 */
#include "engine/base/__Dictionary.h"

#include "engine/base/Log.h"
#include "engine/base/__Array.h"
#include "engine/base/__String.h"

namespace engine {

__Dictionary::~__Dictionary()
{
    removeAllObjects();
}

__Dictionary* __Dictionary::create()
{
    auto* dictionary = new __Dictionary();
    dictionary->autorelease();
    return dictionary;
}

unsigned int __Dictionary::nestingDepthOf(const Ref* object)
{
    if (auto* dictionary = dynamic_cast<const __Dictionary*>(object)) {
        return dictionary->nestingDepth();
    }
    if (auto* array = dynamic_cast<const __Array*>(object)) {
        return array->nestingDepth();
    }
    return 0;
}

bool __Dictionary::setObject(Ref* object, const std::string& key)
{
    if (object == nullptr) {
        return false;
    }
    unsigned int inner = nestingDepthOf(object);
    if (object == this || inner >= kMaxNestingDepth) {
        log("[__Dictionary] nesting deeper than %u levels refused", kMaxNestingDepth);
        return false;
    }
    // Retained before the old object is released, so setting the same object again under its key
    // cannot drop its last reference.
    object->retain();
    auto found = _index.find(key);
    if (found != _index.end()) {
        Ref* old = _entries[found->second].second;
        _entries[found->second].second = object;
        old->release();
    } else {
        // The size before the append is the position the new entry takes.
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, object);
    }
    if (inner + 1 > _nestingDepth) {
        _nestingDepth = inner + 1;
    }
    return true;
}

Ref* __Dictionary::objectForKey(const std::string& key) const
{
    auto found = _index.find(key);
    return found == _index.end() ? nullptr : _entries[found->second].second;
}

const __String* __Dictionary::valueForKey(const std::string& key) const
{
    // The cast gives null for an absent key and for an object of another type, so both end in the
    // empty text.
    if (auto* string = dynamic_cast<const __String*>(objectForKey(key))) {
        return string;
    }
    return __String::create(std::string());
}

void __Dictionary::removeObjectForKey(const std::string& key)
{
    auto found = _index.find(key);
    if (found == _index.end()) {
        return;
    }
    std::size_t position = found->second;
    Ref* object = _entries[position].second;
    _index.erase(found);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
    // Later entries have moved down one place: removing a from a, b, c leaves b at 0 and c at 1.
    for (std::size_t i = position; i < _entries.size(); ++i) {
        _index[_entries[i].first] = i;
    }
    // Released last, once entries and index agree again, since a destructor may reach this
    // dictionary.
    object->release();
}

void __Dictionary::removeAllObjects()
{
    std::vector<std::pair<std::string, Ref*>> entries;
    entries.swap(_entries);
    _index.clear();
    _nestingDepth = 1;
    for (auto& entry : entries) {
        entry.second->release();
    }
}

std::vector<std::string> __Dictionary::allKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (const auto& entry : _entries) {
        keys.push_back(entry.first);
    }
    return keys;
}

} // namespace engine
