#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// The keys of a 3D animation per bone (or node) name: translations,
// rotations and scales, each at a time in seconds, in time order; and the
// animation's length in seconds.
struct Animation3DData {
    struct Vec3Key {
        Vec3Key() = default;
        Vec3Key(float time, const Vec3& value) : _time(time), _key(value) {}
        float _time = 0.0f;
        Vec3 _key;
    };
    struct QuatKey {
        QuatKey() = default;
        QuatKey(float time, const Quaternion& value) : _time(time), _key(value) {}
        float _time = 0.0f;
        Quaternion _key;
    };

    std::map<std::string, std::vector<Vec3Key>> _translationKeys;
    std::map<std::string, std::vector<QuatKey>> _rotationKeys;
    std::map<std::string, std::vector<Vec3Key>> _scaleKeys;
    float _totalTime = 0.0f;
};

} // namespace engine
