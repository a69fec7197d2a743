#pragma once

#include "core/VxModelIdentity.h"
#include "models/components/VxModelComponent.h"

#include <memory>
#include <string>

class VxAttribute;
class VxAttributeBool;
class VxAttributeFloat;
class VxAttributeKeyframeAnimation;
class VxModelKeyframeAnimation;

// Plays a keyframe animation on the sub-scene instances whose "Animation"
// input its "Self" is wired to.
class VxModelComponentKeyframeAnimation : public VxModelComponent {
    VX_DECLARE_MODEL_IDENTITY(VxModelComponentKeyframeAnimation)

public:
    explicit VxModelComponentKeyframeAnimation(const std::string& name);
    // The model copy; each member is the copy's attribute of its name and class.
    VxModelComponentKeyframeAnimation(const VxModelComponentKeyframeAnimation& source);

    std::shared_ptr<VxModelKeyframeAnimation> animation() const;
    bool looped() const;
    float speed() const;
    float transitionTime() const;
    bool play() const;

    // True when "Play" is true and nothing is connected to it.
    bool playAtStart() const;

private:
    VxAttributeKeyframeAnimation* m_animation = nullptr;
    VxAttributeBool* m_looped = nullptr;
    VxAttributeFloat* m_speed = nullptr;
    VxAttributeFloat* m_transitionTime = nullptr;
    VxAttributeBool* m_play = nullptr;
    VxAttribute* m_stop = nullptr;
    VxAttribute* m_end = nullptr;
};

// A new model with the default name, not registered.
std::shared_ptr<VxModel> createVxModelComponentKeyframeAnimation();
