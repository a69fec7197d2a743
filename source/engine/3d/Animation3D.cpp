/*
 * Turns keyframe data into curves by name and samples them at a given time. init gathers the
 * translation, rotation and scale keys of one name into a single curve entry and sorts each list
 * by time; sampling relies on that order. A sample finds the two keys around the time and mixes
 * them, and it returns false without touching the output when the curve has no keys of that kind.
 */
#include "engine/3d/Animation3D.h"

#include <algorithm>

namespace engine {

namespace {

// The keys around the time and the share of the second one (0 to 1).
template <typename Key>
bool bracket(const std::vector<Key>& keys, float time, const Key** first, const Key** second, float* share)
{
    if (keys.empty()) {
        return false;
    }
    if (time <= keys.front()._time) {
        *first = *second = &keys.front();
        *share = 0.0f;
        return true;
    }
    if (time >= keys.back()._time) {
        *first = *second = &keys.back();
        *share = 0.0f;
        return true;
    }
    // upper_bound finds the first key later than the time; the returns above have dealt with times
    // at or outside the ends, so a key exists on both sides. With keys at 0, 1 and 3 and time 1.5,
    // the pair is 1 and 3 and the share is 0.5 / 2 = 0.25. Where inner keys share a time, the last
    // of them starts the next stretch, so the value jumps there.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key._time; });
    *second = &*after;
    *first = &*(after - 1);
    const float span = (*second)->_time - (*first)->_time;
    *share = span > 0.0f ? (time - (*first)->_time) / span : 1.0f;
    return true;
}

bool sampleVec3(const std::vector<Animation3DData::Vec3Key>& keys, float time, Vec3* value)
{
    const Animation3DData::Vec3Key* a = nullptr;
    const Animation3DData::Vec3Key* b = nullptr;
    float t = 0.0f;
    if (!bracket(keys, time, &a, &b, &t)) {
        return false;
    }
    *value = a->_key * (1.0f - t) + b->_key * t;
    return true;
}

} // namespace

bool Animation3D::Curve::sampleTranslation(float time, Vec3* value) const
{
    return sampleVec3(translation, time, value);
}

bool Animation3D::Curve::sampleScale(float time, Vec3* value) const
{
    return sampleVec3(scale, time, value);
}

bool Animation3D::Curve::sampleRotation(float time, Quaternion* value) const
{
    const Animation3DData::QuatKey* a = nullptr;
    const Animation3DData::QuatKey* b = nullptr;
    float t = 0.0f;
    if (!bracket(rotation, time, &a, &b, &t)) {
        return false;
    }
    *value = t == 0.0f ? a->_key : Quaternion::slerp(a->_key, b->_key, t);
    return true;
}

Animation3D* Animation3D::create(const Animation3DData& data)
{
    auto* animation = new Animation3D();
    if (!animation->init(data)) {
        delete animation;
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

bool Animation3D::init(const Animation3DData& data)
{
    _curves.clear();
    // Compares times only; together with the stable sort this keeps keys of equal time in the
    // order the data list them.
    const auto byTime = [](const auto& a, const auto& b) { return a._time < b._time; };
    for (const auto& [name, keys] : data._translationKeys) {
        if (!keys.empty()) {
            auto& curve = _curves[name].translation;
            curve = keys;
            std::stable_sort(curve.begin(), curve.end(), byTime);
        }
    }
    for (const auto& [name, keys] : data._rotationKeys) {
        if (!keys.empty()) {
            auto& curve = _curves[name].rotation;
            curve = keys;
            std::stable_sort(curve.begin(), curve.end(), byTime);
        }
    }
    for (const auto& [name, keys] : data._scaleKeys) {
        if (!keys.empty()) {
            auto& curve = _curves[name].scale;
            curve = keys;
            std::stable_sort(curve.begin(), curve.end(), byTime);
        }
    }
    _duration = data._totalTime;
    // Names whose key lists are all empty get no entry above, so data without a single key leave
    // the map empty and create returns null, whatever the duration says.
    return !_curves.empty();
}

const Animation3D::Curve* Animation3D::getBoneCurveByName(const std::string& name) const
{
    auto found = _curves.find(name);
    return found != _curves.end() ? &found->second : nullptr;
}

} // namespace engine
