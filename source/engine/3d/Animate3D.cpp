/*
 * Plays a 3D animation on a sprite's bones or, when the target has no skeleton, on the nodes below
 * it that carry the curves' names. Starting binds curves to their targets and takes the target's
 * slot in a shared table of running animations, which turns the previous holder into a fading or
 * ended one. Each step advances the cross-fade, and the update samples the curves and applies them
 * with the current weight. The table holds plain pointers, so an animation has to give up its slot
 * when it stops or is destroyed.
 */
#include "engine/3d/Animate3D.h"

#include "engine/3d/Bone3D.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3D.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Animate3D::s_transitionTime = 0.1f;
std::unordered_map<Node*, Animate3D*> Animate3D::s_running;

namespace {

// The nodes of the subtree (the root first) carrying the name.
void findNodes(Node* root, const std::string& name, std::vector<Node*>* found)
{
    std::vector<Node*> pending = {root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (node->getName() == name) {
            found->push_back(node);
        }
        // Children are pushed in reverse so that the first child is popped first, which gives a
        // depth-first walk in child order without recursion.
        pending.insert(pending.end(), node->getChildren().rbegin(), node->getChildren().rend());
    }
}

} // namespace

Animate3D* Animate3D::create(Animation3D* animation)
{
    return animation != nullptr ? create(animation, 0.0f, animation->getDuration()) : nullptr;
}

Animate3D* Animate3D::create(Animation3D* animation, float fromTime, float duration)
{
    if (animation == nullptr) {
        return nullptr;
    }
    auto* animate = new Animate3D();
    animate->_animation = animation;
    // This reference is given back in the destructor; the bound curves belong to the animation and
    // need it alive.
    animation->retain();
    animate->_start = std::max(fromTime, 0.0f);
    animate->initWithDuration(duration);
    animate->autorelease();
    return animate;
}

void Animate3D::setTransitionTime(float transitionTime)
{
    if (transitionTime >= 0.0f) {
        s_transitionTime = transitionTime;
    }
}

Animate3D::~Animate3D()
{
    // The slot goes first, or the table would keep a pointer to a destroyed animation.
    leave();
    unbind();
    _animation->release();
}

void Animate3D::unbind()
{
    for (auto& entry : _nodes) {
        entry.first->release();
    }
    _nodes.clear();
    // Bones are not retained one by one, only through the skeleton, so their pointers are dropped
    // before it is released.
    _bones.clear();
    if (_skeleton != nullptr) {
        _skeleton->release();
        _skeleton = nullptr;
    }
}

void Animate3D::leave()
{
    if (_blendTarget != nullptr) {
        auto found = s_running.find(_blendTarget);
        // Only an entry that still names this animation is erased, never that of a successor on
        // the same target.
        if (found != s_running.end() && found->second == this) {
            s_running.erase(found);
        }
        _blendTarget = nullptr;
    }
}

Animate3D* Animate3D::clone() const
{
    // The copy shares the animation and its time range but starts without bindings, fade progress
    // or a slot.
    Animate3D* copy = create(_animation, _start, _duration);
    copy->_speed = _speed;
    copy->_weight = _weight;
    return copy;
}

float Animate3D::getCurrentWeight() const
{
    // With a weight of 0.8 and 0.025 of a 0.1 fade elapsed, the share is 0.25: fading in gives
    // 0.2, fading out 0.6. A zero length counts as a finished fade and avoids the division.
    const float share = _fadeLength > 0.0f ? std::min(_fadeTime / _fadeLength, 1.0f) : 1.0f;
    switch (_state) {
    case State::FADE_IN:
        return _weight * share;
    case State::FADE_OUT:
        return _weight * (1.0f - share);
    case State::ENDED:
        return 0.0f;
    default:
        return _weight;
    }
}

void Animate3D::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // An action can be started more than once, so the references of the earlier run are released
    // before new ones are taken.
    unbind();
    Skeleton3D* skeleton = nullptr;
    if (auto* sprite = dynamic_cast<Sprite3D*>(target)) {
        skeleton = sprite->getSkeleton();
    }
    if (skeleton != nullptr) {
        skeleton->retain();
        _skeleton = skeleton;
    }
    for (const auto& [name, curve] : _animation->getBoneCurves()) {
        // With a skeleton, names are matched against bones only; a name it lacks is skipped and
        // not looked up among the child nodes.
        if (skeleton != nullptr) {
            if (Bone3D* bone = skeleton->getBoneByName(name)) {
                _bones.emplace_back(bone, &curve);
            }
        } else if (target != nullptr) {
            std::vector<Node*> nodes;
            findNodes(target, name, &nodes);
            for (Node* node : nodes) {
                node->retain();
                _nodes.emplace_back(node, &curve);
            }
        }
    }

    // A replaced animation that starts again gets its bindings but keeps its fade state, and does
    // not take the slot back from its successor.
    if (_superseded) {
        return;
    }
    leave();
    _state = State::RUNNING;
    _fadeTime = 0.0f;
    _fadeLength = s_transitionTime;
    auto found = s_running.find(target);
    if (found != s_running.end() && found->second != this) {
        Animate3D* outgoing = found->second;
        if (s_transitionTime > 0.0f) {
            outgoing->_state = State::FADE_OUT;
            outgoing->_fadeTime = 0.0f;
            outgoing->_fadeLength = s_transitionTime;
            _state = State::FADE_IN;
        } else {
            outgoing->_state = State::ENDED;
        }
        // Without a blend target, the outgoing animation's later leave() does not touch the slot
        // that now belongs to this one.
        outgoing->_blendTarget = nullptr;
        outgoing->_superseded = true;
    }
    s_running[target] = this;
    _blendTarget = target;
}

void Animate3D::stop()
{
    leave();
    unbind();
    ActionInterval::stop();
}

void Animate3D::step(float dt)
{
    // The fade runs on unscaled time: at speed 2 a 0.1 second transition still takes 0.1 seconds,
    // while playback covers 0.2.
    if (_state == State::FADE_IN || _state == State::FADE_OUT) {
        _fadeTime += dt;
        if (_fadeTime >= _fadeLength) {
            _state = _state == State::FADE_IN ? State::RUNNING : State::ENDED;
        }
    }
    // The base class gets only the magnitude of the speed; its sign is applied as a direction in
    // update().
    ActionInterval::step(dt * std::fabs(_speed));
}

void Animate3D::update(float t)
{
    if (_state == State::ENDED) {
        return;
    }
    const float weight = getCurrentWeight();
    // With a start of 1 and a duration of 2, t = 0.25 samples at 1.5 forwards and at 2.5 for a
    // negative speed.
    const float time = _start + (_speed < 0.0f ? 1.0f - t : t) * _duration;
    for (const auto& [bone, curve] : _bones) {
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale;
        const bool hasTranslation = curve->sampleTranslation(time, &translation);
        const bool hasRotation = curve->sampleRotation(time, &rotation);
        const bool hasScale = curve->sampleScale(time, &scale);
        const float r[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
        // A null pointer marks a channel the curve gave no sample for, so unset values are not
        // passed on as a pose.
        bone->setAnimationValue(hasTranslation ? &translation.x : nullptr, hasRotation ? r : nullptr,
                                hasScale ? &scale.x : nullptr, this, weight);
    }
    for (const auto& [node, curve] : _nodes) {
        // Nodes have no blending of their own: an incoming animation moves them from where they are.
        if (_state == State::FADE_OUT) {
            continue;
        }
        Vec3 value;
        Quaternion rotation;
        if (curve->sampleTranslation(time, &value)) {
            // The blend starts from the node's present position, not its position when the fade
            // began: at 10, with a target of 20 and a weight of 0.25, it moves to 12.5, and the
            // next update continues from there.
            node->setPosition3D(node->getPosition3D() * (1.0f - weight) + value * weight);
        }
        if (curve->sampleRotation(time, &rotation)) {
            node->setRotationQuat(Quaternion::slerp(node->getRotationQuat(), rotation, weight));
        }
        if (curve->sampleScale(time, &value)) {
            node->setScaleX(node->getScaleX() * (1.0f - weight) + value.x * weight);
            node->setScaleY(node->getScaleY() * (1.0f - weight) + value.y * weight);
            node->setScaleZ(node->getScaleZ() * (1.0f - weight) + value.z * weight);
        }
    }
}

} // namespace engine
