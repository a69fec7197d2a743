#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Image;
class Texture2D;

// The textures loaded so far, by key: the full path of the file they came
// from, or the key given with a picture. The cache holds one reference to
// each texture. Main thread only (textures need the OpenGL context).
class TextureCache {
public:
    static TextureCache* getInstance();
    // Releases every texture and the cache itself (the director does this
    // when it ends, before the OpenGL context goes).
    static void destroyInstance();

    // The texture of the file, loaded on first use; null (and a log line
    // naming the file and what it is) when the file is missing, is no
    // picture or is larger than a picture drawn (Image::tooLarge).
    Texture2D* addImage(const std::string& path);
    // The texture cached under `key`, else a new one made from the picture
    // and cached under `key`; null without a picture or when it fails.
    Texture2D* addImage(Image* image, const std::string& key);
    // The texture cached under the key, or under the full path of the file
    // the key names; null when there is none.
    Texture2D* getTextureForKey(const std::string& key) const;

    // A 1 × 1 opaque white texture, made on first use: what an untextured
    // sprite or a custom command samples.
    Texture2D* getWhiteTexture();

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

private:
    using Textures = std::unordered_map<std::string, Texture2D*>;

    TextureCache() = default;
    ~TextureCache();
    Textures::const_iterator findKey(const std::string& key) const;

    Textures _textures;
    Texture2D* _whiteTexture = nullptr;
};

} // namespace engine
