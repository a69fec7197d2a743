#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class SpriteFrame;

// Sprite frames by name, mostly from texture atlases described by XML
// property lists: a "frames" dictionary keyed by frame name, each entry with
// its rectangle in the texture, rotated flag, offset and untrimmed size as
// "{x,y}" and "{{x,y},{w,h}}" texts ("frame", "rotated", "offset",
// "sourceSize"; or "textureRect", "textureRotated", "spriteOffset",
// "spriteSourceSize"), and a "metadata" dictionary naming the texture file
// ("textureFileName"), relative to the list and inside its folder. The cache holds one reference to
// each frame. Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Releases every frame and the cache itself (the director does this when it ends).
    static void destroyInstance();

    // Adds the frames of the atlas; a file already added is not read again.
    // A missing or unreadable list or texture is logged and adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    // Caches the frame under the name, replacing any other.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();

    std::unordered_map<std::string, SpriteFrame*> _frames;
    std::unordered_set<std::string> _loadedFiles;
};

} // namespace engine
