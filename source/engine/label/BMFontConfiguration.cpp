/*
 * Turns the text of a bitmap font description into lookup tables for glyphs and kerning pairs, and
 * shares each parsed result through a cache keyed by full path. create resolves the path, returns
 * the cached entry if there is one, and otherwise has initWithText split the text into lines, with
 * LineFields picking out each line's values. The cache holds the reference made by new, so callers
 * get a borrowed pointer and must retain it to keep it past removeCachedConfigurations.
 */
#include "engine/label/BMFontConfiguration.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

std::unordered_map<std::string, BMFontConfiguration*>& cachedConfigurations()
{
    static std::unordered_map<std::string, BMFontConfiguration*> configurations;
    return configurations;
}

// The key=value pairs of one description line after its tag; a value may be
// quoted ("Times New Roman").
class LineFields {
public:
    explicit LineFields(const std::string& line)
    {
        // Starts at the first blank, which skips the tag: "char id=65 x=10" gives id and x, and a
        // line with only a tag gives no fields.
        size_t p = line.find_first_of(" \t");
        while (p != std::string::npos && p < line.size()) {
            p = line.find_first_not_of(" \t\r", p);
            if (p == std::string::npos) {
                break;
            }
            const size_t equals = line.find('=', p);
            const size_t blank = line.find_first_of(" \t\r", p);
            if (equals == std::string::npos || (blank != std::string::npos && blank < equals)) {
                p = blank; // a word without a value
                continue;
            }
            std::string key = line.substr(p, equals - p);
            size_t end;
            std::string value;
            if (equals + 1 < line.size() && line[equals + 1] == '"') {
                // Blanks inside quotes belong to the value, so face="Times New Roman" size=32
                // yields both fields whole. A missing closing quote takes the rest of the line and
                // ends the loop.
                end = line.find('"', equals + 2);
                value = line.substr(equals + 2, end == std::string::npos ? std::string::npos : end - equals - 2);
                end = end == std::string::npos ? end : end + 1;
            } else {
                end = line.find_first_of(" \t\r", equals + 1);
                value = line.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
            }
            _fields[key] = value;
            p = end;
        }
    }

    std::string text(const char* key) const
    {
        auto found = _fields.find(key);
        return found == _fields.end() ? std::string() : found->second;
    }
    // A missing key reads as empty text and so as 0, and parsing stops at the first character that
    // is not part of the number.
    long number(const char* key) const { return std::strtol(text(key).c_str(), nullptr, 10); }

private:
    std::unordered_map<std::string, std::string> _fields;
};

uint64_t kerningKey(uint32_t first, uint32_t second)
{
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. The order counts:
    // 65 then 86 is a different key from 86 then 65.
    return (static_cast<uint64_t>(first) << 32) | second;
}

} // namespace

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        log("[BMFontConfiguration] font not found: %s", fntFile.c_str());
        return nullptr;
    }
    auto& cache = cachedConfigurations();
    auto found = cache.find(fullPath);
    if (found != cache.end()) {
        return found->second;
    }
    auto* configuration = new BMFontConfiguration();
    // With no '/' in the path rfind gives npos, and npos + 1 wraps to 0, so the directory becomes
    // empty.
    if (!configuration->initWithText(files->getStringFromFile(fullPath), fullPath.substr(0, fullPath.rfind('/') + 1))) {
        log("[BMFontConfiguration] not a bitmap font: %s", fullPath.c_str());
        configuration->release();
        return nullptr;
    }
    // Only a successful parse is cached, so a failed file is tried again on the next call.
    cache.emplace(fullPath, configuration);
    return configuration;
}

void BMFontConfiguration::removeCachedConfigurations()
{
    // The map is emptied before the releases, so nothing can look up a configuration that is being
    // destroyed; one retained elsewhere lives on.
    auto configurations = std::move(cachedConfigurations());
    cachedConfigurations().clear();
    for (auto& entry : configurations) {
        entry.second->release();
    }
}

bool BMFontConfiguration::initWithText(const std::string& text, const std::string& directory)
{
    _fontDefs.clear();
    _kerning.clear();
    _atlasName.clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Tags are matched whole, so a count line such as "chars count=95" is ignored.
        const std::string tag = line.substr(0, line.find_first_of(" \t\r"));
        const LineFields fields(line);
        if (tag == "common") {
            _commonHeight = static_cast<int>(fields.number("lineHeight"));
            _base = static_cast<int>(fields.number("base"));
        } else if (tag == "page") {
            const std::string file = fields.text("file");
            // A page line without an id counts as page 0; pages with other ids are passed over.
            if (fields.number("id") == 0 && FileUtils::isPlainRelativePath(file)) {
                _atlasName = directory + file;
            }
        } else if (tag == "char") {
            BMFontDef def;
            def.charID = static_cast<uint32_t>(fields.number("id"));
            def.rect = Rect(static_cast<float>(fields.number("x")), static_cast<float>(fields.number("y")),
                            static_cast<float>(fields.number("width")), static_cast<float>(fields.number("height")));
            def.xOffset = static_cast<int>(fields.number("xoffset"));
            def.yOffset = static_cast<int>(fields.number("yoffset"));
            def.xAdvance = static_cast<int>(fields.number("xadvance"));
            _fontDefs[def.charID] = def;
        } else if (tag == "kerning") {
            _kerning[kerningKey(static_cast<uint32_t>(fields.number("first")),
                                static_cast<uint32_t>(fields.number("second")))] =
                static_cast<int>(fields.number("amount"));
        }
    }
    return _commonHeight > 0 && !_atlasName.empty() && !_fontDefs.empty();
}

const BMFontDef* BMFontConfiguration::getFontDef(uint32_t charID) const
{
    auto found = _fontDefs.find(charID);
    return found == _fontDefs.end() ? nullptr : &found->second;
}

int BMFontConfiguration::getKerningAmount(uint32_t first, uint32_t second) const
{
    auto found = _kerning.find(kerningKey(first, second));
    return found == _kerning.end() ? 0 : found->second;
}

} // namespace engine
