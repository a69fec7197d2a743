#include "core/VxKeyTable.h"

#include "VxFormatConstants.h"
#include "core/VxLoadingStopped.h"
#include "core/VxLog.h"

#include <zlib.h>

#include <random>
#include <stdexcept>

namespace {

struct KeyTableState {
    VxKeyMap keyNameToId;
    // The names of keyNameToId by id: its nodes keep their place.
    std::unordered_map<std::int32_t, const std::string*> keyIdToName;
    std::set<std::string> collectedKeyNames;
    bool collectingKeys = false;
};

// Left to the process's end: a table of millions of names, freed one by one,
// would hold the end back by a second.
KeyTableState& state()
{
    static KeyTableState& instance = *new KeyTableState();
    return instance;
}

// Starts at 1: a VxKeyName's cache of 0 then never passes for a look-up.
std::atomic<std::uint32_t> generation{1};

struct FixedKey {
    const char* name;
    std::int32_t id;
};

constexpr FixedKey kFixedKeys[] = {
    {"id", 42},
    {"Class Name", 33},
    {"value", 10},
    {"User ID", 50},
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A decimal signed 32-bit number at the start of the text, after blanks, the
// way a formatted stream extraction reads it; 0 when there is none or it does
// not fit.
std::int32_t leadingNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t magnitude = 0;
    bool anyDigit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        anyDigit = true;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > 2147483648LL) {
            return 0;
        }
    }
    if (!anyDigit) {
        return 0;
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL) {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t keyIdForUnpacking(const std::string& name)
{
    const KeyTableState& s = state();
    auto found = s.keyNameToId.find(name);
    if (found != s.keyNameToId.end()) {
        return found->second;
    }
    for (const FixedKey& key : kFixedKeys) {
        if (name == key.name) {
            return s.keyIdToName.count(key.id) == 0 ? key.id : -1;
        }
    }
    return -1;
}

std::uint32_t keyTableGeneration()
{
    return generation.load(std::memory_order_acquire);
}

std::int32_t VxKeyName::id() const
{
    const std::uint64_t cached = m_cached.load(std::memory_order_relaxed);
    const std::uint32_t current = keyTableGeneration();
    if (static_cast<std::uint32_t>(cached >> 32) == current) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(cached));
    }
    const std::int32_t id = keyIdForUnpacking(m_name);
    m_cached.store((static_cast<std::uint64_t>(current) << 32) | static_cast<std::uint32_t>(id),
                   std::memory_order_relaxed);
    return id;
}

std::int32_t keyIdForPacking(const std::string& name)
{
    const KeyTableState& s = state();
    auto found = s.keyNameToId.find(name);
    if (found == s.keyNameToId.end()) {
        log("A key is not present: %s", name.c_str());
        throw std::runtime_error("A key is not present");
    }
    return found->second;
}

std::string keyNameForId(std::int32_t id)
{
    return *state().keyIdToName.at(id);
}

bool isCollectingKeys()
{
    return state().collectingKeys;
}

void setCollectingKeys(bool collecting)
{
    state().collectingKeys = collecting;
}

void addCollectedKeyName(const std::string& name)
{
    state().collectedKeyNames.insert(name);
}

const std::set<std::string>& collectedKeyNames()
{
    return state().collectedKeyNames;
}

void clearCollectedKeyNames()
{
    state().collectedKeyNames.clear();
}

void installKeyTable(VxKeyMap table)
{
    KeyTableState& s = state();
    s.keyIdToName.clear();
    s.keyNameToId = std::move(table);
    for (const auto& entry : s.keyNameToId) {
        s.keyIdToName[entry.second] = &entry.first;
    }
    // Every id looked up before is stale now.
    generation.fetch_add(1, std::memory_order_acq_rel);
}

void makeKeyStream(const std::string& userId, std::uint8_t out[64])
{
    std::int32_t number = leadingNumber(userId);
    std::uint32_t seed;
    if (number != 0) {
        seed = static_cast<std::uint32_t>(number);
    } else {
        seed = static_cast<std::uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(userId.data()), static_cast<uInt>(userId.size())));
    }
    std::mt19937 generator(seed);
    for (int i = 0; i < 64; ++i) {
        out[i] = static_cast<std::uint8_t>(vxformat::kKeyStreamTable[i] ^ (generator() & 0xFFu));
    }
}

VxKeyMap loadKeyTable(const std::uint8_t* bytes, std::size_t length, const std::string& userId,
                      const std::function<bool()>& stopped)
{
    std::uint8_t stream[64];
    makeKeyStream(userId, stream);

    // Every line read is numbered, also the empty one that follows a final
    // line feed; a name keeps the number of its first line. Lines are
    // unscrambled one at a time: the table is all that grows with the file.
    constexpr std::size_t kBytesBetweenStopChecks = std::size_t{1} << 20;
    VxKeyMap table;
    std::int32_t index = 0;
    std::string line;
    for (std::size_t i = 0; i <= length; ++i) {
        if (i % kBytesBetweenStopChecks == kBytesBetweenStopChecks - 1 && stopped && stopped()) {
            throw VxLoadingStopped();
        }
        const char c = i < length ? static_cast<char>(bytes[i] ^ stream[i % 64]) : '\n';
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        // A name met before makes nothing.
        table.try_emplace(std::move(line), index);
        line.clear();
        ++index;
    }
    return table;
}
