#pragma once

#include "engine/3d/Animation3DData.h"
#include "engine/base/Ref.h"

#include <string>
#include <unordered_map>

namespace engine {

// A 3D animation: per bone (or node) name, curves of translation, rotation
// and scale. A curve is sampled linearly between its keys (rotation
// spherically); before its first key it holds the first value, after its
// last key the last one.
class Animation3D : public Ref {
public:
    struct Curve {
        std::vector<Animation3DData::Vec3Key> translation;
        std::vector<Animation3DData::QuatKey> rotation;
        std::vector<Animation3DData::Vec3Key> scale;

        // Each false when the curve has no keys of that kind.
        bool sampleTranslation(float time, Vec3* value) const;
        bool sampleRotation(float time, Quaternion* value) const;
        bool sampleScale(float time, Vec3* value) const;
    };

    // An animation of the data, autoreleased; null when the data hold no key.
    static Animation3D* create(const Animation3DData& data);

    // Takes the curves and the duration of the data; false when they hold no key.
    virtual bool init(const Animation3DData& data);

    float getDuration() const { return _duration; }
    // The curves of the bone (node) of that name, or null.
    const Curve* getBoneCurveByName(const std::string& name) const;
    const std::unordered_map<std::string, Curve>& getBoneCurves() const { return _curves; }

protected:
    Animation3D() = default;

    std::unordered_map<std::string, Curve> _curves;
    float _duration = 0.0f;
};

} // namespace engine
