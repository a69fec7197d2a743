#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class VxModel;

// The store's models by id. A game's ids run from 1 upwards with few gaps,
// so the ids below a bound that follows the number of models are slots of a
// vector (one look-up, no hashing, neighbouring ids side by side); any
// larger id is kept in a hash map, and moves into the vector once the
// vector reaches it. Every id is in exactly one of the two.
class VxModelIdMap {
public:
    // The model of the id, or null.
    const std::shared_ptr<VxModel>* find(std::uint32_t id) const
    {
        if (id < m_slots.size()) {
            return m_slots[id] ? &m_slots[id] : nullptr;
        }
        return m_others.empty() ? nullptr : findOther(id);
    }
    bool contains(std::uint32_t id) const { return find(id) != nullptr; }
    // Adds the model under the id; false, keeping nothing, when the id has
    // a model or the model is null. A pointer moved in adds the model
    // without touching its owner count.
    bool insert(std::uint32_t id, std::shared_ptr<VxModel> model);
    // Forgets the id's model; false when it had none.
    bool erase(std::uint32_t id);
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear();
    void swap(VxModelIdMap& other) noexcept;

    // Calls visit(id, model) for every entry: the vector's by rising id,
    // then the others in no particular order.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (std::size_t id = 0; id < m_slots.size(); ++id) {
            if (m_slots[id]) {
                visit(static_cast<std::uint32_t>(id), m_slots[id]);
            }
        }
        for (const auto& entry : m_others) {
            visit(entry.first, entry.second);
        }
    }

private:
    // The fewest slots the vector may grow to, whatever the number of models.
    static constexpr std::size_t kMinimumSlots = 1024;
    // How many slots per model the vector may grow to beyond the minimum.
    static constexpr std::size_t kSlotsPerModel = 8;

    const std::shared_ptr<VxModel>* findOther(std::uint32_t id) const;
    // Grows the vector to hold the id when the number of models allows it,
    // moving in the others it then reaches; false when it may not.
    bool growTo(std::uint32_t id);

    std::vector<std::shared_ptr<VxModel>> m_slots;
    std::unordered_map<std::uint32_t, std::shared_ptr<VxModel>> m_others;
    std::size_t m_size = 0;
};
