#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The key ids of the attribute names of each model class, looked up once per
// name and key table: the models of one class name their attributes alike,
// so reading a record compares the names with those of the class's last
// record instead of hashing them. A name that differs (an attribute named
// after its model, an override) is looked up as usual. Each thread keeps its
// own cache.
class VxAttributeKeyIds {
public:
    // The names of one class under the installed key table, for the
    // look-ups of one record (the table does not change while a record is
    // read).
    class Class {
    public:
        // keyIdForUnpacking(name) for the attribute at that position. An
        // attribute's name is the name table's own text, one text for each
        // name: the same address as the one met there before is the same
        // name, and another address another name, so no text is read. (Any
        // other text of the name is only looked up as usual.)
        std::int32_t idOf(std::size_t position, const std::string& name)
        {
            if (position < m_names->size()) {
                const std::pair<const std::string*, std::int32_t>& met = (*m_names)[position];
                if (met.first == &name) {
                    return met.second;
                }
            }
            return lookUp(position, name);
        }

    private:
        friend class VxAttributeKeyIds;
        using Names = std::vector<std::pair<const std::string*, std::int32_t>>;
        explicit Class(Names* names) : m_names(names) {}
        std::int32_t lookUp(std::size_t position, const std::string& name);

        // By attribute position: the name last met there (the name table's
        // text) and its key id.
        Names* m_names;
    };

    static Class forClass(std::uint32_t typeHash);
    // keyIdForUnpacking(name) for the attribute at that position of a model
    // of the class.
    static std::int32_t idOf(std::uint32_t typeHash, std::size_t position, const std::string& name)
    {
        return forClass(typeHash).idOf(position, name);
    }
};
