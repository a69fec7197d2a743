/*
 * Holds one retained reference per key in a map owned by a single instance, which is built on
 * first use and can be destroyed and built again. Lookups hand out the stored pointer without
 * retaining it, so a caller that needs it beyond a replacement or a clearing has to retain it.
 */
#include "engine/3d/Animation3DCache.h"

#include "engine/3d/Animation3D.h"

namespace engine {

namespace {
Animation3DCache* s_instance = nullptr;
}

Animation3DCache* Animation3DCache::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new Animation3DCache();
    }
    return s_instance;
}

void Animation3DCache::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

Animation3DCache::~Animation3DCache()
{
    removeAllAnimations();
}

Animation3D* Animation3DCache::getAnimation(const std::string& key) const
{
    auto found = _animations.find(key);
    return found != _animations.end() ? found->second : nullptr;
}

void Animation3DCache::addAnimation(const std::string& key, Animation3D* animation)
{
    if (animation == nullptr) {
        return;
    }
    // Retained before the old entry is released: adding the same animation again under its key
    // could otherwise free it in between.
    animation->retain();
    auto found = _animations.find(key);
    if (found != _animations.end()) {
        found->second->release();
        found->second = animation;
    } else {
        _animations[key] = animation;
    }
}

void Animation3DCache::removeAllAnimations()
{
    for (auto& entry : _animations) {
        entry.second->release();
    }
    _animations.clear();
}

} // namespace engine
