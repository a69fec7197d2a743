#include "core/VxPackContext.h"

#include "core/VxKeyTable.h"
#include "engine/math/Vec2.h"

#include <array>
#include <stdexcept>

VxPackContext VxPackContext::fromObject(const msgpack::object& map)
{
    VxPackContext context;
    context.addEntries(map);
    return context;
}

void VxPackContext::addEntries(const msgpack::object& map)
{
    if (map.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    const msgpack::object_kv* pairs = map.via.map.ptr;
    for (std::uint32_t i = 0; i < map.via.map.size; ++i) {
        auto id = static_cast<std::int32_t>(pairs[i].key.as<std::uint32_t>());
        m_entries.emplace(id, pairs[i].val);
    }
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
    zone();
    if (isCollectingKeys()) {
        addCollectedKeyName(name);
        return -1;
    }
    std::int32_t id = keyIdForPacking(name);
    return m_entries.count(id) == 0 ? id : -1;
}

template <typename MakeObject>
void VxPackContext::putObject(const std::string& name, MakeObject makeObject)
{
    std::int32_t id = idForPut(name);
    if (id != -1) {
        m_entries.emplace(id, makeObject());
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

void VxPackContext::put(const std::string& name, const std::vector<msgpack::object>& objects)
{
    putObject(name, [&] { return msgpack::object(objects, *m_zone); });
}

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

bool VxPackContext::get(const std::string& name, VxPackContext& record) const
{
    const msgpack::object* entry = find(name);
    if (!entry) {
        return false;
    }
    record.addEntries(*entry);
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
    map.via.map.ptr = m_entries.empty() ? nullptr
                                        : static_cast<msgpack::object_kv*>(zone.allocate_align(
                                              sizeof(msgpack::object_kv) * m_entries.size(),
                                              MSGPACK_ZONE_ALIGNOF(msgpack::object_kv)));
    std::size_t i = 0;
    for (const auto& entry : m_entries) {
        map.via.map.ptr[i].key = msgpack::object(static_cast<std::uint32_t>(entry.first));
        map.via.map.ptr[i].val = msgpack::object(entry.second, zone);
        ++i;
    }
    return map;
}

const msgpack::object* findIntKey(const VxPackContext& record, std::int32_t keyId)
{
    auto found = record.entries().find(keyId);
    return found == record.entries().end() ? nullptr : &found->second;
}

std::vector<std::string> unpackStringVector(const msgpack::object& object)
{
    return object.as<std::vector<std::string>>();
}
