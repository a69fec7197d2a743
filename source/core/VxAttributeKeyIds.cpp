#include "core/VxAttributeKeyIds.h"

#include "core/VxKeyTable.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct ClassNames {
    std::uint32_t generation = 0;
    // By attribute position: the name last met there and its key id.
    std::vector<std::pair<std::string, std::int32_t>> names;
};

struct Cache {
    std::unordered_map<std::uint32_t, ClassNames> classes;
    std::uint32_t lastType = 0;
    ClassNames* last = nullptr;
};

thread_local Cache t_cache;

}  // namespace

std::int32_t VxAttributeKeyIds::idOf(std::uint32_t typeHash, std::size_t position, const std::string& name)
{
    Cache& cache = t_cache;
    if (!cache.last || cache.lastType != typeHash) {
        cache.last = &cache.classes[typeHash];
        cache.lastType = typeHash;
    }
    ClassNames& names = *cache.last;
    const std::uint32_t generation = keyTableGeneration();
    if (names.generation != generation) {
        names.names.clear();
        names.generation = generation;
    }
    if (position < names.names.size() && names.names[position].first == name) {
        return names.names[position].second;
    }
    const std::int32_t id = keyIdForUnpacking(name);
    if (position < names.names.size()) {
        names.names[position] = {name, id};
    } else if (position == names.names.size()) {
        names.names.emplace_back(name, id);
    }
    return id;
}
