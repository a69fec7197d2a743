/*
 * Holds a record as msgpack values under integer ids, filled from an unpacked map or by put calls,
 * and turns it back into a msgpack map. Names become ids through the key table, both when putting
 * and when looking up. Entries keep the order they were added in, first in inline storage and
 * later on the heap; past a size limit a sorted index of ids replaces the linear scan. The first
 * value of an id wins. Putting and toObject need a zone, which holds the memory of the values
 * built.
 */
#include "core/VxPackContext.h"

#include "core/VxKeyTable.h"
#include "engine/math/Vec2.h"

#include <algorithm>
#include <array>
#include <stdexcept>

// ---------------------------------------------------------------------------
// Entries

const msgpack::object* VxPackContext::Entries::find(std::int32_t id) const
{
    // The pointer returned goes into the entry storage, so adding entries can invalidate it.
    const Entry* entries = data();
    if (m_index.empty()) {
        for (std::size_t i = 0; i < m_size; ++i) {
            if (entries[i].first == id) {
                return &entries[i].second;
            }
        }
        return nullptr;
    }
    const std::size_t at = indexFind(id);
    // The search gives the first id not below the one sought: with ids 3, 7 and 9, looking for 5
    // lands on 7 and looking for 10 lands past the end, so both the bound and the id are checked.
    return at < m_index.size() && m_index[at].first == id ? &entries[m_index[at].second].second : nullptr;
}

std::size_t VxPackContext::Entries::indexFind(std::int32_t id) const
{
    const auto found = std::lower_bound(m_index.begin(), m_index.end(), id,
                                        [](const auto& entry, std::int32_t key) { return entry.first < key; });
    return static_cast<std::size_t>(found - m_index.begin());
}

// Does not check for a repeated id and leaves the index alone; add and addPairs see to both.
void VxPackContext::Entries::append(std::int32_t id, const msgpack::object& object)
{
    if (m_heap.empty() && m_size < kInlineEntries) {
        m_inline[m_size] = Entry{id, object};
    } else {
        if (m_heap.empty()) {
            m_heap.reserve(kInlineEntries * 2);
            // The inline entries move over together, because the entries must lie in one array;
            // from then on a non-empty m_heap marks where they are.
            m_heap.assign(m_inline, m_inline + m_size);
        }
        m_heap.push_back(Entry{id, object});
    }
    ++m_size;
}

bool VxPackContext::Entries::add(std::int32_t id, const msgpack::object& object)
{
    if (find(id)) {
        return false;
    }
    append(id, object);
    if (!m_index.empty()) {
        // The new entry is already last in storage, hence position m_size - 1; inserting at the
        // lower bound keeps the index sorted.
        m_index.insert(m_index.begin() + static_cast<std::ptrdiff_t>(indexFind(id)),
                       {id, static_cast<std::uint32_t>(m_size - 1)});
    } else if (m_size > kScanLimit) {
        buildIndex();
    }
    return true;
}

void VxPackContext::Entries::addPairs(const msgpack::object_kv* pairs, std::uint32_t count)
{
    if (m_size + count <= kScanLimit) {
        for (std::uint32_t i = 0; i < count; ++i) {
            add(static_cast<std::int32_t>(pairs[i].key.as<std::uint32_t>()), pairs[i].val);
        }
        return;
    }
    // A large record: everything appended, then the later entries of a
    // repeated id dropped, in n log n.
    if (m_heap.empty() && m_size + count > kInlineEntries) {
        // With no entries yet, the assign leaves m_heap empty: the first pairs still go inline,
        // and append moves them over once that room is full.
        m_heap.reserve(m_size + count);
        m_heap.assign(m_inline, m_inline + m_size);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        append(static_cast<std::int32_t>(pairs[i].key.as<std::uint32_t>()), pairs[i].val);
    }
    buildIndex();
}

void VxPackContext::Entries::buildIndex()
{
    Entry* entries = m_heap.empty() ? m_inline : m_heap.data();
    m_index.clear();
    m_index.reserve(m_size);
    for (std::size_t i = 0; i < m_size; ++i) {
        m_index.emplace_back(entries[i].first, static_cast<std::uint32_t>(i));
    }
    // By id, and by position within an id: the first of each id is kept.
    std::sort(m_index.begin(), m_index.end());
    const auto sameId = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (std::adjacent_find(m_index.begin(), m_index.end(), sameId) == m_index.end()) {
        return;
    }
    // For ids 5, 2, 5 the sorted index is (2, 0-based position 1), (5, 0), (5, 2): position 2 is
    // marked, and 5, 2 remain in their order.
    std::vector<bool> repeated(m_size, false);
    for (std::size_t i = 1; i < m_index.size(); ++i) {
        if (m_index[i].first == m_index[i - 1].first) {
            repeated[m_index[i].second] = true;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_size; ++i) {
        if (!repeated[i]) {
            entries[kept++] = entries[i];
        }
    }
    m_size = kept;
    if (!m_heap.empty()) {
        m_heap.resize(kept);
    }
    // Dropping entries shifted the positions, so the index is built anew; with no repeats left,
    // this second call returns early.
    buildIndex();
}

// ---------------------------------------------------------------------------
// VxPackContext

VxPackContext VxPackContext::fromObject(const msgpack::object& map)
{
    VxPackContext context;
    context.addEntries(map);
    return context;
}

// A further map only adds ids the record lacks. Values are copied shallowly, so the memory behind
// the map's strings and arrays must outlive these entries.
void VxPackContext::addEntries(const msgpack::object& map)
{
    if (map.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    m_entries.addPairs(map.via.map.ptr, map.via.map.size);
}

msgpack::zone& VxPackContext::zone() const
{
    if (!m_zone) {
        throw std::logic_error("Zone not set");
    }
    return *m_zone;
}

std::int32_t VxPackContext::idForPut(const std::string& name) const
{
    // Called for its check alone: a put without a zone throws even for a plain number, and the
    // lambdas given to putObject can use *m_zone directly.
    zone();
    if (isCollectingKeys()) {
        addCollectedKeyName(name);
        return -1;
    }
    std::int32_t id = keyIdForPacking(name);
    return m_entries.find(id) ? -1 : id;
}

// makeObject runs only when the value will be stored, so a skipped put takes no memory from the
// zone.
template <typename MakeObject>
void VxPackContext::putObject(const std::string& name, MakeObject makeObject)
{
    std::int32_t id = idForPut(name);
    if (id != -1) {
        m_entries.add(id, makeObject());
    }
}

void VxPackContext::put(const std::string& name, std::int32_t value)
{
    putObject(name, [&] { return msgpack::object(value); });
}

void VxPackContext::put(const std::string& name, std::uint32_t value)
{
    putObject(name, [&] { return msgpack::object(value); });
}

void VxPackContext::put(const std::string& name, float value)
{
    putObject(name, [&] { return msgpack::object(value); });
}

void VxPackContext::put(const std::string& name, double value)
{
    putObject(name, [&] { return msgpack::object(value); });
}

void VxPackContext::put(const std::string& name, bool value)
{
    putObject(name, [&] { return msgpack::object(value); });
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and std::string a user-defined one.
void VxPackContext::put(const std::string& name, const char* text)
{
    put(name, std::string(text));
}

void VxPackContext::put(const std::string& name, const std::string& text)
{
    putObject(name, [&] { return msgpack::object(text, *m_zone); });
}

void VxPackContext::put(const std::string& name, const std::unordered_map<std::string, std::string>& texts)
{
    putObject(name, [&] { return msgpack::object(texts, *m_zone); });
}

void VxPackContext::put(const std::string& name, const std::unordered_map<std::uint32_t, std::string>& texts)
{
    putObject(name, [&] { return msgpack::object(texts, *m_zone); });
}

void VxPackContext::put(const std::string& name, const std::map<std::uint32_t, float>& numbers)
{
    putObject(name, [&] { return msgpack::object(numbers, *m_zone); });
}

void VxPackContext::put(const std::string& name, const std::vector<msgpack::object>& objects)
{
    putObject(name, [&] { return msgpack::object(objects, *m_zone); });
}

// The record is turned into a map at once, in this context's zone, so later changes to it do not
// show.
void VxPackContext::put(const std::string& name, const VxPackContext& record)
{
    putObject(name, [&] { return record.toObjectIn(*m_zone); });
}

void VxPackContext::put(const std::string& name, const std::vector<std::uint32_t>& ids)
{
    putObject(name, [&] { return msgpack::object(ids, *m_zone); });
}

void VxPackContext::put(const std::string& name, const std::vector<engine::Vec2>& points)
{
    putObject(name, [&] {
        std::vector<std::array<float, 2>> pairs;
        pairs.reserve(points.size());
        for (const engine::Vec2& point : points) {
            pairs.push_back({point.x, point.y});
        }
        return msgpack::object(pairs, *m_zone);
    });
}

void VxPackContext::put(const std::string& name, const std::vector<std::string>& texts)
{
    putObject(name, [&] { return msgpack::object(texts, *m_zone); });
}

const msgpack::object* VxPackContext::find(const std::string& name) const
{
    std::int32_t id = keyIdForUnpacking(name);
    if (id == -1) {
        return nullptr;
    }
    return findIntKey(*this, id);
}

const msgpack::object* VxPackContext::find(const VxKeyName& name) const
{
    std::int32_t id = name.id();
    if (id == -1) {
        return nullptr;
    }
    return m_entries.find(id);
}

bool VxPackContext::get(const std::string& name, VxPackContext& record) const
{
    return record.addRecord(find(name));
}

bool VxPackContext::get(const VxKeyName& name, VxPackContext& record) const
{
    return record.addRecord(find(name));
}

// A null entry means the field is missing and leaves the record as it was; an entry that is not a
// map throws in addEntries.
bool VxPackContext::addRecord(const msgpack::object* entry)
{
    if (!entry) {
        return false;
    }
    addEntries(*entry);
    return true;
}

msgpack::object VxPackContext::toObject() const
{
    return toObjectIn(zone());
}

msgpack::object VxPackContext::toObjectIn(msgpack::zone& zone) const
{
    msgpack::object map;
    map.type = msgpack::type::MAP;
    map.via.map.size = static_cast<std::uint32_t>(m_entries.size());
    map.via.map.ptr =
        m_entries.empty()
            ? nullptr
            : static_cast<msgpack::object_kv*>(zone.allocate_align(sizeof(msgpack::object_kv) * m_entries.size(),
                                                                   MSGPACK_ZONE_ALIGNOF(msgpack::object_kv)));
    std::size_t i = 0;
    for (const auto& entry : m_entries) {
        map.via.map.ptr[i].key = msgpack::object(static_cast<std::uint32_t>(entry.first));
        // Passing the zone copies strings and nested values into it, so the result does not depend
        // on the memory the entries point to.
        map.via.map.ptr[i].val = msgpack::object(entry.second, zone);
        ++i;
    }
    return map;
}

const msgpack::object* findIntKey(const VxPackContext& record, std::int32_t keyId)
{
    return record.entries().find(keyId);
}

std::vector<std::string> unpackStringVector(const msgpack::object& object)
{
    return object.as<std::vector<std::string>>();
}

// Never returns: the inner error carries the expected type and the object found, and the outer one
// wraps it with the quoted field name.
void VxPackContext::throwFieldTypeError(const char* name, const std::string& expected, const msgpack::object& found)
{
    throw VxPackTypeError(std::string("\"") + name + "\"", VxPackTypeError(expected, found));
}
