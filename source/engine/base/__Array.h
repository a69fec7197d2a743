#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <vector>

namespace engine {

// A reference-counted ordered list of engine objects, each retained while it
// is in the list. At most kMaxCount elements, and nesting (arrays and
// dictionaries inside each other) at most __Dictionary::kMaxNestingDepth
// levels: an object that would go beyond either is refused with a log line.
class __Array : public Ref {
public:
    static constexpr std::size_t kMaxCount = 10000000;

    __Array() = default;
    ~__Array() override;

    // A new autoreleased empty array.
    static __Array* create();

    // Appends the object; false (and a log line) when it is null or refused.
    bool addObject(Ref* object);
    // The object at the index, or null beyond the end.
    Ref* getObjectAtIndex(std::size_t index) const;
    std::size_t count() const { return _objects.size(); }
    void removeAllObjects();
    const std::vector<Ref*>& objects() const { return _objects; }

    // The levels of this array and the containers inside it (1 when none).
    unsigned int nestingDepth() const { return _nestingDepth; }

private:
    std::vector<Ref*> _objects;
    unsigned int _nestingDepth = 1;
};

} // namespace engine
