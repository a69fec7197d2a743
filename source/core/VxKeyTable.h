#pragma once

// The key table of the model files. Model files never store field names:
// every name is replaced by its key id, the index of its line in the game's
// Keys.pack. These free functions work on the one process-wide table.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

// A key table: key name to key id.
using VxKeyMap = std::unordered_map<std::string, std::int32_t>;

// The id under which a field of that name is stored, or -1 when it has none.
// "id", "Class Name", "value" and "User ID" have the fixed ids 42, 33, 10 and
// 50 while the installed table neither holds the name nor uses that id.
std::int32_t keyIdForUnpacking(const std::string& name);

// A field name whose id for reading (keyIdForUnpacking) is looked up once
// per installed key table and then kept: readers of records name their
// fields through constants of this kind instead of hashing the text for
// every record. Safe to use from several threads.
class VxKeyName {
public:
    constexpr explicit VxKeyName(const char* name) : m_name(name) {}
    VxKeyName(const VxKeyName&) = delete;
    VxKeyName& operator=(const VxKeyName&) = delete;

    const char* name() const { return m_name; }
    // keyIdForUnpacking(name) of the installed table.
    std::int32_t id() const;

private:
    const char* m_name;
    // The table's generation in the high half, the id in the low half; 0
    // before the first look-up.
    mutable std::atomic<std::uint64_t> m_cached{0};
};

// Counts the installed key tables (from 1): a key id looked up under one
// generation stays valid while it lasts.
std::uint32_t keyTableGeneration();

// The id under which a field of that name is written. A name the installed
// table lacks is logged and throws std::runtime_error("A key is not present").
std::int32_t keyIdForPacking(const std::string& name);

// The name of an installed id; std::out_of_range when the table lacks the id.
std::string keyNameForId(std::int32_t id);

// Key collection: while it is on, putting a value into a pack context only
// records the field's name, so that a writer can learn every name a model
// would write before it builds a key table.
bool isCollectingKeys();
void setCollectingKeys(bool collecting);
void addCollectedKeyName(const std::string& name);
const std::set<std::string>& collectedKeyNames();
void clearCollectedKeyNames();

// Makes a table the installed one, replacing the whole former content (a
// table passed as a temporary is taken over, not copied: each name is held
// once). When two names share an id, the later one in the table's iteration
// order is the name of that id.
void installKeyTable(VxKeyMap table);

// Turns the stored bytes of Keys.pack into a table (not installed). The
// descrambling stream comes from the general settings' "User ID" text. A
// table of hundreds of megabytes takes seconds: `stopped` is asked every
// megabyte whether the reading is to stop, and when it answers true the
// reading throws VxLoadingStopped.
VxKeyMap loadKeyTable(const std::uint8_t* bytes, std::size_t length, const std::string& userId,
                      const std::function<bool()>& stopped = nullptr);

// The 64 bytes that (de)scramble Keys.pack for a "User ID" text. Byte i of
// the stored file is byte i of the key text XOR byte (i mod 64) of it.
void makeKeyStream(const std::string& userId, std::uint8_t out[64]);
