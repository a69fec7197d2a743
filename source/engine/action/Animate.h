#pragma once

#include "engine/action/ActionInterval.h"

#include <vector>

namespace engine {

class Animation;

// Plays an animation on a sprite: frame k shows from the time the delays of
// the frames before it add up to, the last frame to the end.
class Animate : public ActionInterval {
public:
    // Autoreleased; null without an animation. The animation is retained.
    static Animate* create(Animation* animation);

    ~Animate() override;

    Animation* getAnimation() const { return _animation; }

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    explicit Animate(Animation* animation);

    Animation* _animation;
    std::vector<float> _frameStarts; // fractions of the duration
    int _currentFrame = -1;
};

} // namespace engine
