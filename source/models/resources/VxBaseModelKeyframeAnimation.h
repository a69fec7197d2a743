#pragma once

#include "core/VxModel.h"

#include <string>

class VxAttributeFloat;
class VxAttributeString;

// The attributes of a 3D keyframe animation file, in their order: "Hash" and
// "Duration".
class VxBaseModelKeyframeAnimation : public VxModel {
public:
    explicit VxBaseModelKeyframeAnimation(const std::string& name);
    VxBaseModelKeyframeAnimation(const VxBaseModelKeyframeAnimation& source);

    // data/animations/VxModelKeyframeAnimation_ID<id>.pack_animation, always
    // under "data".
    virtual std::string filePath() const;
    // The animation's length in seconds ("Duration"): the file does not hold it.
    float duration() const;

protected:
    VxAttributeString* m_hash = nullptr;
    VxAttributeFloat* m_duration = nullptr;
};
