/*
 * Remembers, for each thread and model class, the key id last found at each attribute position.
 * forClass() picks the class's list and empties it when the key table's generation has changed;
 * Class::idOf() answers from that list, and on a miss lookUp() asks the key table and records the
 * answer. A Class points into its thread's cache, so it must stay on that thread.
 */
#include "core/VxAttributeKeyIds.h"

#include "core/VxKeyTable.h"
#include "core/VxNameTable.h"

#include <unordered_map>

namespace {

struct ClassNames {
    std::uint32_t generation = 0;
    std::vector<std::pair<const std::string*, std::int32_t>> names;
};

struct Cache {
    std::unordered_map<std::uint32_t, ClassNames> classes;
    std::uint32_t lastType = 0;
    ClassNames* last = nullptr;
};

thread_local Cache t_cache;

} // namespace

VxAttributeKeyIds::Class VxAttributeKeyIds::forClass(std::uint32_t typeHash)
{
    Cache& cache = t_cache;
    if (!cache.last || cache.lastType != typeHash) {
        // The map's entries stay where they are while it grows.
        cache.last = &cache.classes[typeHash];
        cache.lastType = typeHash;
    }
    ClassNames& names = *cache.last;
    const std::uint32_t generation = keyTableGeneration();
    if (names.generation != generation) {
        names.names.clear();
        names.generation = generation;
    }
    return Class(&names.names);
}

std::int32_t VxAttributeKeyIds::Class::lookUp(std::size_t position, const std::string& name)
{
    const std::int32_t id = keyIdForUnpacking(name);
    // The list grows without gaps: with two names held, position 2 is appended, while position 5
    // is looked up but not recorded.
    if (position <= m_names->size()) {
        // Kept in the name table: the text stays where it is for good.
        const std::pair<const std::string*, std::int32_t> met{&VxNameTable::intern(name), id};
        if (position < m_names->size()) {
            (*m_names)[position] = met;
        } else {
            m_names->push_back(met);
        }
    }
    return id;
}
