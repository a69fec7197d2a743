#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class __String;

// A reference-counted map from text keys to engine objects (texts, arrays,
// dictionaries), each retained while it is in the map. The keys keep the
// order in which they were first set, which is the order of writing.
//
// Nesting (dictionaries and arrays inside each other) is limited to
// kMaxNestingDepth levels, this dictionary included: a container that would
// go deeper, or the dictionary itself, is refused with a log line. The depth
// is checked when a container is put in, so containers are built from the
// inside out.
//
// The create functions hand out autoreleased objects: the current
// autorelease pool holds them until it is cleared, unless retained.
class __Dictionary : public Ref {
public:
    static constexpr unsigned int kMaxNestingDepth = 256;

    __Dictionary() = default;
    ~__Dictionary() override;

    // A new autoreleased empty dictionary.
    static __Dictionary* create();

    // Puts the object under the key, replacing (and releasing) an object
    // already there, which keeps its place in the key order. False (and a
    // log line) when the object is null or refused.
    bool setObject(Ref* object, const std::string& key);
    // The object under the key, or null.
    Ref* objectForKey(const std::string& key) const;
    // The text under the key; an empty text when the key is absent or holds
    // no text. Never null.
    const __String* valueForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::size_t count() const { return _entries.size(); }
    // The keys in order.
    std::vector<std::string> allKeys() const;
    // The entries in key order.
    const std::vector<std::pair<std::string, Ref*>>& entries() const { return _entries; }

    // The levels of this dictionary and the containers inside it (1 when
    // none).
    unsigned int nestingDepth() const { return _nestingDepth; }
    // The nesting depth of an engine object: that of a dictionary or array,
    // 0 for anything else (null included).
    static unsigned int nestingDepthOf(const Ref* object);

private:
    std::vector<std::pair<std::string, Ref*>> _entries;
    std::unordered_map<std::string, std::size_t> _index;
    unsigned int _nestingDepth = 1;
};

} // namespace engine
