#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Animation3D;

// 3D animations by key, shared by every user of the same key. Main thread only.
class Animation3DCache {
public:
    static Animation3DCache* getInstance();
    static void destroyInstance();

    // The animation kept under the key, or null.
    Animation3D* getAnimation(const std::string& key) const;
    // Keeps the animation (retained) under the key, replacing any other.
    void addAnimation(const std::string& key, Animation3D* animation);
    void removeAllAnimations();

private:
    Animation3DCache() = default;
    ~Animation3DCache();

    std::unordered_map<std::string, Animation3D*> _animations;
};

} // namespace engine
