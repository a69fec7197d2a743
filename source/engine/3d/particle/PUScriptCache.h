#pragma once

#include "engine/3d/particle/PUScriptReader.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

// Scripts of one kind (effect or material scripts) by the full path of their
// file, each read once (`Script::fromText`) and kept while the file's text
// stays the same, so that the effects of many entities read their file, and
// tell what it holds that is not read, once.
template <typename Script>
class PUScriptCache {
public:
    // Null (with one line) when the file cannot be read or is refused.
    static std::shared_ptr<const Script> load(const std::string& fullPath)
    {
        std::string text;
        if (!PUScriptReader::readFile(fullPath, text)) {
            return nullptr;
        }
        Entry& entry = entries()[fullPath];
        if (!entry.script || entry.text != text) {
            entry.script = Script::fromText(text, fullPath);
            entry.text = std::move(text);
        }
        return entry.script;
    }

private:
    struct Entry {
        std::string text;
        std::shared_ptr<const Script> script;
    };
    static std::map<std::string, Entry>& entries()
    {
        static std::map<std::string, Entry> kept;
        return kept;
    }
};

} // namespace engine
