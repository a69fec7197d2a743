#pragma once

#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class SpriteFrame;

// A sequence of sprite frames, each shown for a number of delay units
// (1 for frames added by `addSpriteFrame`), a unit lasting `delayPerUnit`
// seconds. `Animate` plays it on a sprite.
class Animation : public Ref {
public:
    struct Frame {
        SpriteFrame* spriteFrame; // retained
        float delayUnits;
    };

    // Autoreleased.
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit);

    ~Animation() override;

    // Appends the frame for one delay unit; null is ignored.
    void addSpriteFrame(SpriteFrame* frame);
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    // Seconds: all delay units.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    const std::vector<Frame>& getFrames() const { return _frames; }

    // A new animation of the same frames and delay, autoreleased.
    Animation* clone() const;

private:
    Animation() = default;

    std::vector<Frame> _frames;
    float _delayPerUnit = 0.0f;
    float _totalDelayUnits = 0.0f;
};

} // namespace engine
