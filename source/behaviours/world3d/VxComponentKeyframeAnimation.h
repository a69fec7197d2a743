#pragma once

#include "components/VxComponent.h"

#include <memory>
#include <vector>

class VxComponentSubScene;
class VxModelComponentKeyframeAnimation;

namespace engine {
class Action;
}

// Plays one keyframe animation on the sub-scenes its "Self" output is wired
// to (their "Animation" input): "Play" starts it on each, "Stop" stops it,
// and "End" reports its end "Transition Time" early, so that the next one
// can blend in; "Transition Time" is also the engine-wide blending time.
// The action followed is the one the last driven sub-scene started.
class VxComponentKeyframeAnimation : public VxComponent {
public:
    // The twin is of the class "Keyframe Animation".
    VxComponentKeyframeAnimation();
    ~VxComponentKeyframeAnimation() override;

    void update(float dt) override;
    void start() override;
    // True on "Play" plays; anything on "Stop" stops.
    void receiveBool(VxComponent* sender, VxBaseAttribute* port, bool value) override;

    void play();
    void stop();
    // The sub-scenes of the same container wired to "Self" through their
    // "Animation" input, in connection order.
    std::vector<VxComponentSubScene*> drivenSubScenes() const;
    engine::Action* action() const { return action_; }

private:
    std::shared_ptr<VxModelComponentKeyframeAnimation> componentModel() const;
    void clearAction();
    void sendEnd();

    engine::Action* action_ = nullptr; // retained
    bool endSent_ = false;
};
