#pragma once

#include "core/VxKeyTable.h"
#include "core/VxPackTypeError.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <msgpack.hpp>

namespace engine {
struct Vec2;
}

// One record being packed or unpacked: a map from key id to MessagePack
// object, with the memory zone that owns the objects of a record being
// packed. A context made for reading has no zone; its objects point into the
// buffer that was unpacked, which must outlive it.
//
// The entries are a flat list in the order they came (a record's own order
// when read), held inline up to kInlineEntries; lookups scan it, or use a
// sorted index once the record is large, so that no record costs more than
// n log n to read.
class VxPackContext {
public:
    struct Entry {
        std::int32_t first; // the key id
        msgpack::object second;
    };

    // The entries, one per key id.
    class Entries {
    public:
        const Entry* begin() const { return data(); }
        const Entry* end() const { return data() + m_size; }
        std::size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        // The entry of the id, or null.
        const msgpack::object* find(std::int32_t id) const;
        // Adds the entry unless the id has one; false when it had.
        bool add(std::int32_t id, const msgpack::object& object);
        // Adds every pair of a map, the first of a repeated id winning.
        void addPairs(const msgpack::object_kv* pairs, std::uint32_t count);

    private:
        static constexpr std::size_t kInlineEntries = 12;
        // Up to this size a scan is quicker than the index.
        static constexpr std::size_t kScanLimit = 16;

        const Entry* data() const { return m_heap.empty() ? m_inline : m_heap.data(); }
        void append(std::int32_t id, const msgpack::object& object);
        void buildIndex();
        std::size_t indexFind(std::int32_t id) const;

        Entry m_inline[kInlineEntries];
        std::vector<Entry> m_heap;
        std::size_t m_size = 0;
        // Beyond kScanLimit entries: (id, position), sorted by id.
        std::vector<std::pair<std::int32_t, std::uint32_t>> m_index;
    };

    // A context for reading, empty.
    VxPackContext() = default;
    // A context for packing into the zone (the zone of the enclosing record).
    explicit VxPackContext(msgpack::zone* zone) : m_zone(zone) {}

    // The entries of a MessagePack map whose keys are key ids (unsigned
    // 32-bit integers); the values are not copied. A key that occurs twice
    // keeps its first value. Anything else throws msgpack::type_error.
    static VxPackContext fromObject(const msgpack::object& map);

    // The zone; std::logic_error("Zone not set") when there is none.
    msgpack::zone& zone() const;
    bool isEmpty() const { return m_entries.empty(); }
    const Entries& entries() const { return m_entries; }

    // Adds one entry under the key id of the name (keyIdForPacking). The
    // payload is copied into the zone; an id already present keeps its first
    // value. While keys are collected only the name is recorded. Without a
    // zone: std::logic_error("Zone not set").
    void put(const std::string& name, std::int32_t value);
    void put(const std::string& name, std::uint32_t value);
    void put(const std::string& name, float value);
    void put(const std::string& name, double value);
    void put(const std::string& name, bool value);
    void put(const std::string& name, const char* text);
    void put(const std::string& name, const std::string& text);
    void put(const std::string& name, const std::unordered_map<std::string, std::string>& texts);
    // A map of positive integer keys to str values.
    void put(const std::string& name, const std::unordered_map<std::uint32_t, std::string>& texts);
    // A map of positive integer keys (model ids) to 32-bit floats, in key order.
    void put(const std::string& name, const std::map<std::uint32_t, float>& numbers);
    void put(const std::string& name, const std::vector<msgpack::object>& objects);
    void put(const std::string& name, const VxPackContext& record);
    void put(const std::string& name, const std::vector<std::uint32_t>& ids);
    void put(const std::string& name, const std::vector<engine::Vec2>& points);
    void put(const std::string& name, const std::vector<std::string>& texts);

    // The entry stored under the key id of the name (keyIdForUnpacking), or
    // null when the name has no id or the record has no such entry.
    const msgpack::object* find(const std::string& name) const;
    // The same for a name whose key id is looked up once per key table.
    const msgpack::object* find(const VxKeyName& name) const;

    // Reads the entry of a name into value: false, leaving value untouched,
    // when the entry is absent; otherwise the entry converted to T (a wrong
    // MessagePack type throws a VxPackTypeError naming the field, what it
    // takes and what it holds).
    template <typename T>
    bool get(const std::string& name, T& value) const
    {
        return convert(find(name), value, name.c_str());
    }
    template <typename T>
    bool get(const VxKeyName& name, T& value) const
    {
        return convert(find(name), value, name.name());
    }
    // Reads a nested record: the pairs of the entry's map are added to it,
    // values not copied (it must not outlive this record).
    bool get(const std::string& name, VxPackContext& record) const;
    bool get(const VxKeyName& name, VxPackContext& record) const;

    // The record as a MessagePack map in this context's zone: key ids as
    // positive integers, values deep-copied, in the entries' iteration order.
    msgpack::object toObject() const;

private:
    template <typename T>
    static bool convert(const msgpack::object* entry, T& value, const char* name)
    {
        if (!entry) {
            return false;
        }
        try {
            value = entry->as<T>();
        } catch (const msgpack::type_error&) {
            throwFieldTypeError(name, packKindOf<T>(), *entry);
        }
        return true;
    }
    [[noreturn]] static void throwFieldTypeError(const char* name, const std::string& expected,
                                                 const msgpack::object& found);
    bool addRecord(const msgpack::object* entry);
    msgpack::object toObjectIn(msgpack::zone& zone) const;
    // The id to store a named value under, or -1 when nothing is to be stored.
    std::int32_t idForPut(const std::string& name) const;
    // Stores makeObject() under the name's id unless nothing is to be stored.
    template <typename MakeObject>
    void putObject(const std::string& name, MakeObject makeObject);
    void addEntries(const msgpack::object& map);

    msgpack::zone* m_zone = nullptr;
    Entries m_entries;
};

// The entry of a key id in a record, or null.
const msgpack::object* findIntKey(const VxPackContext& record, std::int32_t keyId);

// A list of texts from a MessagePack array of str or bin elements; any other
// object throws msgpack::type_error.
std::vector<std::string> unpackStringVector(const msgpack::object& object);
