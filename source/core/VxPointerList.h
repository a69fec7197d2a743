#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

// Distinct pointers in the order they were added, each added, removed and
// looked up in constant time (amortised) however long the list grows: a
// model's listeners and the attributes that refer to it, tens of thousands
// of them when a scene builds as many entities of one model, and all of them
// going again when it ends.
//
// A short list is scanned. A longer one also keeps the slot of each pointer;
// removing one then leaves an empty slot that walks skip, and once the
// empty slots outnumber the pointers the list is closed up in one pass, the
// order kept.
template <typename T>
class VxPointerList {
public:
    VxPointerList() = default;
    VxPointerList(const VxPointerList&) = delete;
    VxPointerList& operator=(const VxPointerList&) = delete;

    // Appends the pointer; false, and nothing changes, for null or one
    // listed already.
    bool add(T* item)
    {
        if (item == nullptr || contains(item)) {
            return false;
        }
        if (m_index) {
            m_index->emplace(item, m_slots.size());
        }
        m_slots.push_back(item);
        indexIfLong();
        return true;
    }

    // False when the pointer is not listed.
    bool remove(const T* item)
    {
        if (!m_index) {
            auto found = std::find(m_slots.begin(), m_slots.end(), item);
            if (item == nullptr || found == m_slots.end()) {
                return false;
            }
            m_slots.erase(found);
            return true;
        }
        auto found = m_index->find(item);
        if (found == m_index->end()) {
            return false;
        }
        m_slots[found->second] = nullptr;
        m_index->erase(found);
        if (m_slots.size() - m_index->size() > m_index->size()) {
            closeUp();
        }
        return true;
    }

    bool contains(const T* item) const
    {
        if (m_index) {
            return m_index->count(item) != 0;
        }
        return item != nullptr && std::find(m_slots.begin(), m_slots.end(), item) != m_slots.end();
    }

    std::size_t size() const { return m_index ? m_index->size() : m_slots.size(); }
    bool empty() const { return size() == 0; }

    // The pointers, in the order they were added.
    std::vector<T*> items() const
    {
        std::vector<T*> listed;
        listed.reserve(size());
        for (T* item : m_slots) {
            if (item != nullptr) {
                listed.push_back(item);
            }
        }
        return listed;
    }

    void clear()
    {
        m_slots.clear();
        m_index.reset();
    }

private:
    // Up to this many pointers a scan finds one; beyond it the index does.
    static constexpr std::size_t kScanLimit = 16;

    void indexIfLong()
    {
        if (m_index || m_slots.size() <= kScanLimit) {
            return;
        }
        m_index = std::make_unique<std::unordered_map<const T*, std::size_t>>();
        m_index->reserve(m_slots.size());
        for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
            m_index->emplace(m_slots[slot], slot);
        }
    }

    void closeUp()
    {
        m_slots.erase(std::remove(m_slots.begin(), m_slots.end(), nullptr), m_slots.end());
        m_index.reset();
        indexIfLong();
    }

    // The pointers in order, with null in the slots of removed ones while
    // the index is kept.
    std::vector<T*> m_slots;
    // The slot of each pointer, for lists longer than kScanLimit.
    std::unique_ptr<std::unordered_map<const T*, std::size_t>> m_index;
};
