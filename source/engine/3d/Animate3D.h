#pragma once

#include "engine/3d/Animation3D.h"
#include "engine/action/ActionInterval.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Bone3D;
class Node;
class Skeleton3D;

// Plays a 3D animation on a node: on the bones of its skeleton when the node
// is a 3D sprite with one, otherwise on the node itself and the nodes below it
// whose names the animation's curves carry. The animation's time runs at the
// action's speed (0 freezes it). When an animation starts on a node that
// already plays one, the two are blended for the engine-wide transition time:
// the incoming one's weight rises linearly from 0 to 1 while the outgoing
// one's falls, after which the outgoing one no longer applies.
class Animate3D : public ActionInterval {
public:
    // The whole animation, autoreleased; null without one.
    static Animate3D* create(Animation3D* animation);
    // `duration` seconds of the animation from `fromTime`, autoreleased.
    static Animate3D* create(Animation3D* animation, float fromTime, float duration);

    // The blending time of every 3D animation that starts from now on (0.1 s at first).
    static float getTransitionTime() { return s_transitionTime; }
    static void setTransitionTime(float transitionTime);

    ~Animate3D() override;

    Animation3D* getAnimation() const { return _animation; }
    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    float getWeight() const { return _weight; }
    void setWeight(float weight) { _weight = weight; }
    // The share the animation has now (its weight times its blending share).
    float getCurrentWeight() const;
    float getOriginInterval() const { return _start; }

    Animate3D* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

private:
    enum class State {
        RUNNING,
        FADE_IN,
        FADE_OUT,
        ENDED,
    };
    Animate3D() = default;
    // Forgets the node as this animation's target in the blending records.
    void leave();
    // Lets go of the bones and nodes bound at the last start.
    void unbind();

    Animation3D* _animation = nullptr; // retained
    float _start = 0.0f;
    float _speed = 1.0f;
    float _weight = 1.0f;
    State _state = State::RUNNING;
    float _fadeTime = 0.0f;          // seconds of blending so far
    float _fadeLength = 0.0f;        // the transition time when the blending began
    Skeleton3D* _skeleton = nullptr; // retained while bound: it keeps the bones
    std::vector<std::pair<Bone3D*, const Animation3D::Curve*>> _bones;
    std::vector<std::pair<Node*, const Animation3D::Curve*>> _nodes; // nodes retained
    // Another animation took over the target: restarts (a repeating action's
    // loops) keep fading out instead of taking the target back.
    bool _superseded = false;
    Node* _blendTarget = nullptr; // the node this animation is recorded for in s_running

    static float s_transitionTime;
    // The animation that last started on each node.
    static std::unordered_map<Node*, Animate3D*> s_running;
};

} // namespace engine
