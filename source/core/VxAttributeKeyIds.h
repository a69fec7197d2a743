#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The key ids of the attribute names of each model class, looked up once per
// name and key table: the models of one class name their attributes alike,
// so reading a record compares the names with those of the class's last
// record instead of hashing them. A name that differs (an attribute named
// after its model, an override) is looked up as usual. Each thread keeps its
// own cache.
class VxAttributeKeyIds {
public:
    // keyIdForUnpacking(name) for the attribute at that position of a model
    // of the class.
    static std::int32_t idOf(std::uint32_t typeHash, std::size_t position, const std::string& name);
};
