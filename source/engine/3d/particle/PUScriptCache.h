#pragma once

#include "engine/3d/particle/PUScriptReader.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

// Scripts of one kind (effect or material scripts) by the full path of their
// file, each read once (`Script::fromText`) and kept while the file stays the
// same, so that the effects of many entities read their file, and tell what
// it holds that is not read, once. A file whose size and modification time
// are those it had when it was read is not read again. The time of a file
// written shortly before it was read does not yet tell a later change of the
// same size (the file system keeps coarse times): such a file is read again
// and its text compared until its time is old enough.
template <typename Script>
class PUScriptCache {
public:
    // How long before a read a file's modification time must lie to tell
    // every later change.
    static constexpr std::chrono::seconds kSettledAfter{2};

    // Null (with one line) when the file cannot be read or is refused.
    static std::shared_ptr<const Script> load(const std::string& fullPath)
    {
        const Stamp stamp = stampOf(fullPath);
        const auto known = entries().find(fullPath);
        if (stamp.known && known != entries().end() && known->second.settled && known->second.stamp == stamp) {
            return known->second.script;
        }
        const auto readAt = std::filesystem::file_time_type::clock::now();
        std::string text;
        if (!PUScriptReader::readFile(fullPath, text)) {
            return nullptr;
        }
        Entry& entry = entries()[fullPath];
        if (!entry.read || entry.text != text) {
            entry.script = Script::fromText(text, fullPath);
            entry.text = std::move(text);
            entry.read = true;
        }
        entry.stamp = stamp;
        entry.settled = stamp.known && stamp.modified + kSettledAfter < readAt;
        return entry.script;
    }

private:
    struct Stamp {
        bool known = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        bool operator==(const Stamp& other) const
        {
            return known == other.known && size == other.size && modified == other.modified;
        }
    };
    struct Entry {
        Stamp stamp;
        // The stamp tells every change since the file was read.
        bool settled = false;
        bool read = false;
        std::string text;
        std::shared_ptr<const Script> script;
    };
    static Stamp stampOf(const std::string& fullPath)
    {
        Stamp stamp;
        std::error_code sizeError, timeError;
        stamp.size = std::filesystem::file_size(fullPath, sizeError);
        stamp.modified = std::filesystem::last_write_time(fullPath, timeError);
        stamp.known = !sizeError && !timeError;
        return stamp;
    }
    static std::map<std::string, Entry>& entries()
    {
        static std::map<std::string, Entry> kept;
        return kept;
    }
};

} // namespace engine
