/*
 * Reads texture atlas lists and keeps their frames in a name table that holds a reference to each
 * frame. addSpriteFramesWithFile resolves the list's path, parses it, loads its texture, then
 * turns the entries into frames and passes them to addSpriteFrame. Problems with the list or
 * texture end the load before the first frame is added, while an unreadable entry is skipped on
 * its own. The full paths of loaded lists are remembered, so repeated calls return early until
 * removeSpriteFrames clears them.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

SpriteFrameCache* s_instance = nullptr;

// The value element that follows <key>name</key> in a property-list dictionary.
pugi::xml_node valueFor(const pugi::xml_node& dict, const char* name)
{
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::strcmp(key.text().get(), name) == 0) {
            // A property list stores a key and its value as neighbouring elements. On an empty
            // node the loop does not run, so lookups can be nested without checking the ones in
            // between.
            return key.next_sibling();
        }
    }
    return pugi::xml_node();
}

// The numbers of a "{x,y}" or "{{x,y},{w,h}}" text, in order; braces, blanks
// and commas separate them. Anything else makes the text unreadable.
bool readNumbers(const char* text, float* out, size_t count)
{
    size_t found = 0;
    const char* p = text;
    while (*p != '\0') {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        // strtof leaves end at p when no number starts there. The count is checked before the
        // write, so a surplus number fails instead of running past out: "{1,2,3}" with a count of
        // 2 fails at the 3.
        if (end == p || found == count) {
            return false;
        }
        out[found++] = value;
        p = end;
    }
    return found == count;
}

bool readRect(const pugi::xml_node& node, Rect* rect)
{
    float v[4];
    if (!node || !readNumbers(node.text().get(), v, 4)) {
        return false;
    }
    *rect = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// A missing pair reads as (0, 0).
bool readPair(const pugi::xml_node& node, float* first, float* second)
{
    float v[2] = {0.0f, 0.0f};
    if (node && !readNumbers(node.text().get(), v, 2)) {
        return false;
    }
    *first = v[0];
    *second = v[1];
    return true;
}

// The directory part of a path, with its trailing '/' ("" for none).
std::string directoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new SpriteFrameCache();
    }
    return s_instance;
}

void SpriteFrameCache::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache()
{
    removeSpriteFrames();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("[SpriteFrameCache] atlas not found: %s", plist.c_str());
        return;
    }
    if (_loadedFiles.count(fullPath) != 0) {
        return;
    }
    const std::string text = files->getStringFromFile(fullPath);
    pugi::xml_document document;
    const pugi::xml_node root =
        document.load_buffer(text.data(), text.size()) ? document.child("plist").child("dict") : pugi::xml_node();
    const pugi::xml_node frames = valueFor(root, "frames");
    // The name of an empty node is an empty string, so one test covers unparsable text, a missing
    // "frames" key and a value of another kind.
    if (std::strcmp(frames.name(), "dict") != 0) {
        log("[SpriteFrameCache] not an atlas: %s", fullPath.c_str());
        return;
    }

    std::string textureName = valueFor(valueFor(root, "metadata"), "textureFileName").text().get();
    if (textureName.empty()) {
        // Without a texture name the list's own name is used: "hero.plist" gives "hero.png".
        const std::string base = fullPath.substr(directoryOf(fullPath).size());
        textureName = base.substr(0, base.rfind('.')) + ".png";
    }
    if (!FileUtils::isPlainRelativePath(textureName)) {
        log("[SpriteFrameCache] texture outside the atlas's folder: %s", textureName.c_str());
        return;
    }
    const std::string texturePath = directoryOf(fullPath) + textureName;
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (texture == nullptr) {
        log("[SpriteFrameCache] texture of the atlas %s not loaded: %s", fullPath.c_str(), texturePath.c_str());
        return;
    }

    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node entry = key.next_sibling();
        // The two key styles are told apart for each entry by the presence of "textureRect".
        const bool packed = static_cast<bool>(valueFor(entry, "textureRect"));
        Rect rect;
        Vec2 offset;
        Size sourceSize;
        bool ok = readRect(valueFor(entry, packed ? "textureRect" : "frame"), &rect) &&
                  readPair(valueFor(entry, packed ? "spriteOffset" : "offset"), &offset.x, &offset.y) &&
                  readPair(valueFor(entry, packed ? "spriteSourceSize" : "sourceSize"), &sourceSize.width,
                           &sourceSize.height);
        if (!ok) {
            log("[SpriteFrameCache] unreadable frame %s in %s", key.text().get(), fullPath.c_str());
            continue;
        }
        // A missing size was read as (0, 0); the frame then counts as untrimmed.
        if (sourceSize.width <= 0.0f || sourceSize.height <= 0.0f) {
            sourceSize = rect.size;
        }
        // Booleans are stored as an element named true or false, without text, so the name is
        // compared; a missing key gives an empty name and means not rotated.
        const bool rotated = std::strcmp(valueFor(entry, packed ? "textureRotated" : "rotated").name(), "true") == 0;
        addSpriteFrame(SpriteFrame::createWithTexture(texture, rect, rotated, offset, sourceSize), key.text().get());
    }
    // Recorded last, so a list whose load failed can be tried again.
    _loadedFiles.insert(fullPath);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame == nullptr) {
        return;
    }
    // Retained before the old frame is released, since both may be the same object and the release
    // could otherwise destroy it.
    frame->retain();
    auto found = _frames.find(name);
    if (found != _frames.end()) {
        found->second->release();
        found->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto found = _frames.find(name);
    // The frame is not retained for the caller, who must retain it to keep it beyond its removal
    // from the cache.
    return found == _frames.end() ? nullptr : found->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto found = _frames.find(name);
    if (found != _frames.end()) {
        found->second->release();
        _frames.erase(found);
    }
}

void SpriteFrameCache::removeSpriteFrames()
{
    for (auto& entry : _frames) {
        entry.second->release();
    }
    _frames.clear();
    _loadedFiles.clear();
}

} // namespace engine
