#include "core/VxModelIdMap.h"

#include <algorithm>
#include <utility>

const std::shared_ptr<VxModel>* VxModelIdMap::findOther(std::uint32_t id) const
{
    auto found = m_others.find(id);
    return found == m_others.end() ? nullptr : &found->second;
}

bool VxModelIdMap::growTo(std::uint32_t id)
{
    const std::size_t limit = std::max(kMinimumSlots, (m_size + 1) * kSlotsPerModel);
    const std::size_t needed = static_cast<std::size_t>(id) + 1;
    if (needed > limit) {
        return false;
    }
    // Doubling keeps the growth amortised; the limit keeps the vector in
    // proportion to the models.
    const std::size_t slots = std::max(needed, std::min(limit, std::max(kMinimumSlots, m_slots.size() * 2)));
    m_slots.resize(slots);
    for (auto entry = m_others.begin(); entry != m_others.end();) {
        if (entry->first < slots) {
            m_slots[entry->first] = std::move(entry->second);
            entry = m_others.erase(entry);
        } else {
            ++entry;
        }
    }
    return true;
}

bool VxModelIdMap::insert(std::uint32_t id, std::shared_ptr<VxModel> model)
{
    if (!model || contains(id)) {
        return false;
    }
    if (id < m_slots.size() || growTo(id)) {
        m_slots[id] = std::move(model);
    } else {
        m_others.emplace(id, std::move(model));
    }
    ++m_size;
    return true;
}

bool VxModelIdMap::erase(std::uint32_t id)
{
    // The model dies (when this was its last owner) after the map has
    // forgotten it: its destruction may come back to the map.
    std::shared_ptr<VxModel> forgotten;
    if (id < m_slots.size()) {
        forgotten = std::move(m_slots[id]);
    } else if (auto found = m_others.find(id); found != m_others.end()) {
        forgotten = std::move(found->second);
        m_others.erase(found);
    }
    if (!forgotten) {
        return false;
    }
    --m_size;
    return true;
}

void VxModelIdMap::clear()
{
    // The vector keeps its room, for the models of a game loaded again.
    m_slots.clear();
    m_others.clear();
    m_size = 0;
}

void VxModelIdMap::swap(VxModelIdMap& other) noexcept
{
    m_slots.swap(other.m_slots);
    m_others.swap(other.m_others);
    std::swap(m_size, other.m_size);
}
