#include "core/VxNameTable.h"

#include "core/VxThreadOwned.h"

#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// The names every thread shares. Made once and never destroyed: attributes
// made while the program ends still find it.
class Shared {
public:
    const std::string& intern(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The elements of an unordered set stay where they are while it grows.
        return *m_names.insert(text).first;
    }

private:
    std::mutex m_mutex;
    std::unordered_set<std::string> m_names;
};

Shared& shared()
{
    static Shared* const instance = new Shared;
    return *instance;
}

// The names a thread has met, found without the shared lock: the loading's
// helper threads make the attributes of thousands of models at once. None
// once the thread has ended.
using Known = std::unordered_map<std::string_view, const std::string*>;

} // namespace

const std::string& VxNameTable::intern(const std::string& text)
{
    Known* names = VxThreadOwned<Known>::get();
    if (names) {
        const auto found = names->find(text);
        if (found != names->end()) {
            return *found->second;
        }
    }
    const std::string& kept = shared().intern(text);
    if (names) {
        names->emplace(kept, &kept);
    }
    return kept;
}
