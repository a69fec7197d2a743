#include "core/VxNameTable.h"

#include "core/VxThreadOwned.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// FNV-1a: names are short.
std::uint64_t hashOf(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return hash;
}

// The hash with every bit of it mixed into the high bits, which pick places.
std::uint64_t mixed(std::uint64_t hash)
{
    return hash * 0x9e3779b97f4a7c15u;
}

// The names every thread shares, in parts by the hash of their texts, each
// under a lock of its own: names met once, such as one named after its
// model, reach here from several helper threads at once. Made once and never
// destroyed: attributes made while the program ends still find it.
class Shared {
public:
    const std::string& intern(const std::string& text, std::uint64_t hash)
    {
        Part& part = m_parts[mixed(hash) >> 60];
        std::lock_guard<std::mutex> lock(part.mutex);
        // The elements of an unordered set stay where they are while it grows.
        return *part.names.insert(text).first;
    }

private:
    // The top four bits of a mixed hash pick the part.
    static constexpr std::size_t kParts = 16;
    struct Part {
        std::mutex mutex;
        std::unordered_set<std::string> names;
    };
    Part m_parts[kParts];
};

Shared& shared()
{
    static Shared* const instance = new Shared;
    return *instance;
}

// The names a thread has met, found without the shared lock: the loading's
// helper threads make the attributes of thousands of models at once, each
// attribute looking its name up. An open-addressing table of the kept names'
// addresses and the hashes of their texts, at most half full: a name found
// costs one look into the table and one comparison of texts. None once the
// thread has ended.
class Known {
public:
    Known() : m_entries(kFirstCapacity) {}

    const std::string* find(std::string_view text, std::uint64_t hash) const
    {
        for (std::size_t index = indexOf(hash);; index = (index + 1) & (m_entries.size() - 1)) {
            const Entry& entry = m_entries[index];
            if (!entry.kept) {
                return nullptr;
            }
            if (entry.hash == hash && entry.matches(text)) {
                return entry.kept;
            }
        }
    }

    void add(const std::string* kept, std::uint64_t hash)
    {
        if ((m_count + 1) * 2 > m_entries.size()) {
            std::vector<Entry> old(m_entries.size() * 2);
            old.swap(m_entries);
            for (const Entry& entry : old) {
                if (entry.kept) {
                    place(entry);
                }
            }
        }
        Entry entry;
        entry.hash = hash;
        entry.kept = kept;
        if (kept->size() <= kCopied) {
            entry.size = static_cast<std::uint8_t>(kept->size());
            std::memcpy(entry.text, kept->data(), kept->size());
        }
        place(entry);
        ++m_count;
    }

private:
    // The texts of short names are copied into the entry and compared
    // there, in the thread's own table, which stays in its caches: the kept
    // names lie scattered in the general heap, and reading one there was
    // most of what finding a name cost.
    static constexpr std::size_t kCopied = 22;
    struct Entry {
        std::uint64_t hash = 0;
        const std::string* kept = nullptr;
        // The copied text's length; kNotCopied for a longer name.
        std::uint8_t size = kNotCopied;
        char text[kCopied + 1] = {};

        bool matches(std::string_view other) const
        {
            if (size == kNotCopied) {
                return *kept == other;
            }
            return other.size() == size && std::memcmp(text, other.data(), size) == 0;
        }
    };
    static constexpr std::uint8_t kNotCopied = 0xff;
    static constexpr std::size_t kFirstCapacity = 256;

    std::size_t indexOf(std::uint64_t hash) const
    {
        return static_cast<std::size_t>(mixed(hash) >> 32) & (m_entries.size() - 1);
    }

    void place(const Entry& entry)
    {
        std::size_t index = indexOf(entry.hash);
        while (m_entries[index].kept) {
            index = (index + 1) & (m_entries.size() - 1);
        }
        m_entries[index] = entry;
    }

    std::vector<Entry> m_entries;
    std::size_t m_count = 0;
};

} // namespace

const std::string& VxNameTable::intern(const std::string& text)
{
    Known* names = VxThreadOwned<Known>::get();
    const std::uint64_t hash = hashOf(text);
    if (names) {
        if (const std::string* found = names->find(text, hash)) {
            return *found;
        }
    }
    const std::string& kept = shared().intern(text, hash);
    if (names) {
        names->add(&kept, hash);
    }
    return kept;
}
