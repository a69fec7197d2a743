/*
 * Shares textures by key, so that a file is decoded and uploaded once while it stays cached. A
 * path is resolved to its full path, looked up, and on a miss decoded into an Image that the
 * second addImage turns into a texture. Returned pointers carry no reference for the caller, who
 * must retain a texture that has to outlive its removal here.
 */
#include "engine/renderer/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {
TextureCache* s_instance = nullptr;
} // namespace

// Made on first use; a call after destroyInstance starts a new, empty cache.
TextureCache* TextureCache::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new TextureCache();
    }
    return s_instance;
}

void TextureCache::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

TextureCache::~TextureCache()
{
    // The white texture is not in the map, so it survives removeAllTextures and is released
    // separately.
    removeAllTextures();
    if (_whiteTexture != nullptr) {
        _whiteTexture->release();
    }
}

Texture2D* TextureCache::getWhiteTexture()
{
    if (_whiteTexture == nullptr) {
        _whiteTexture = new Texture2D();
    }
    // Name 0 means the upload hasn't succeeded yet, for example without a current context; each
    // later call tries again on the same object.
    if (_whiteTexture->getName() == 0) {
        static const unsigned char kWhite[4] = {255, 255, 255, 255};
        _whiteTexture->initWithData(kWhite, sizeof(kWhite), Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1));
    }
    return _whiteTexture;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        log("[TextureCache] file not found: %s", path.c_str());
        return nullptr;
    }
    // Keyed by full path, so different spellings that resolve to one file share a texture.
    // Failures are not stored, and the next call tries the file again.
    auto found = _textures.find(fullPath);
    if (found != _textures.end()) {
        return found->second;
    }
    auto* image = new Image();
    Texture2D* texture = nullptr;
    if (image->initWithImageFile(fullPath)) {
        texture = addImage(image, fullPath);
    } else {
        log("[TextureCache] %s %s", fullPath.c_str(), image->describeRefusal().c_str());
    }
    image->release();
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key)
{
    // Looked up before the null check: a cached key is answered even without a picture.
    auto found = _textures.find(key);
    if (found != _textures.end()) {
        return found->second;
    }
    if (image == nullptr) {
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    // The reference from new passes to the map, which is why there is no retain here.
    _textures.emplace(key, texture);
    return texture;
}

// Tries the key as given first, for pictures added under a name of their own, and resolves it as a
// file only on a miss.
TextureCache::Textures::const_iterator TextureCache::findKey(const std::string& key) const
{
    auto found = _textures.find(key);
    if (found == _textures.end()) {
        found = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    }
    return found;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto found = findKey(key);
    return found == _textures.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second == texture) {
            it->second->release();
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto found = findKey(key);
    if (found != _textures.end()) {
        found->second->release();
        _textures.erase(found);
    }
}

void TextureCache::removeAllTextures()
{
    for (auto& entry : _textures) {
        entry.second->release();
    }
    _textures.clear();
}

} // namespace engine
