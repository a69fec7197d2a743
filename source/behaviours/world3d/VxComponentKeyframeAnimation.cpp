/*
 * Starts one animation on the wired sub-scenes and watches a returned action to tell when it ends.
 * Playing finds its targets through the connections of "Self" and keeps one action, which update
 * then polls. The end is signalled from update, early when the remaining time falls to the
 * transition time or else once the action is over, or directly from stop.
 */
#include "behaviours/world3d/VxComponentKeyframeAnimation.h"

#include "behaviours/world3d/VxComponentSubScene.h"
#include "components/VxCompound.h"
#include "core/VxModelCast.h"
#include "core/attributes/VxBaseAttribute.h"
#include "engine/action/Action.h"
#include "engine/action/ActionInterval.h"
#include "models/components/VxModelComponentKeyframeAnimation.h"
#include "models/components/VxModelComponentSubScene.h"
#include "script/VxScriptClassTable.h"

namespace {

// The action's length and elapsed time; false when it has none. An action
// that repeats forever has a length of 0: it never ends early.
bool actionTime(engine::Action* action, float* duration, float* elapsed)
{
    // A null action or one without a length fails the cast; update then sends no early end for it.
    const auto* interval = dynamic_cast<const engine::ActionInterval*>(action);
    if (interval == nullptr) {
        return false;
    }
    *duration = interval->getDuration();
    *elapsed = interval->getElapsed();
    return true;
}

} // namespace

VxComponentKeyframeAnimation::VxComponentKeyframeAnimation()
{
    VxScriptClassTable::makeTwin(*this, VxNativeKind::kKeyframeAnimation, this);
}

VxComponentKeyframeAnimation::~VxComponentKeyframeAnimation()
{
    clearAction();
}

std::shared_ptr<VxModelComponentKeyframeAnimation> VxComponentKeyframeAnimation::componentModel() const
{
    return modelCast<VxModelComponentKeyframeAnimation>(model());
}

void VxComponentKeyframeAnimation::clearAction()
{
    // Balances the retain in play; the null pointer makes a repeated call harmless.
    if (action_ != nullptr) {
        action_->release();
        action_ = nullptr;
    }
}

void VxComponentKeyframeAnimation::sendEnd()
{
    if (compound() != nullptr) {
        compound()->emitBool(this, attribute("End"), true);
    }
}

std::vector<VxComponentSubScene*> VxComponentKeyframeAnimation::drivenSubScenes() const
{
    std::vector<VxComponentSubScene*> driven;
    const VxBaseAttribute* self = attribute("Self");
    if (self == nullptr || compound() == nullptr) {
        return driven;
    }
    // A connection counts only if it ends at the "Animation" attribute of a sub-scene model whose
    // component is found in this container.
    for (const VxBaseAttribute* target : self->connections()) {
        VxModel* owner = target != nullptr ? target->model() : nullptr;
        if (owner == nullptr || owner->typeHash() != VxModelComponentSubScene::staticTypeHash() ||
            target->name() != "Animation") {
            continue;
        }
        if (auto* subScene =
                dynamic_cast<VxComponentSubScene*>(compound()->componentForModel(owner->sharedFromThis()))) {
            driven.push_back(subScene);
        }
    }
    return driven;
}

void VxComponentKeyframeAnimation::play()
{
    const std::shared_ptr<VxModelComponentKeyframeAnimation> own = componentModel();
    if (!own) {
        return;
    }
    for (VxComponentSubScene* subScene : drivenSubScenes()) {
        // Each pass drops the action of the pass before, so with three sub-scenes only the third
        // one's is followed. If that one gives none, update has nothing to watch and sends no end.
        clearAction();
        action_ = subScene->playAnimation(own->animation(), own->looped());
        endSent_ = false;
        if (action_ != nullptr) {
            // Our own reference keeps the action readable in update after the engine has let go of
            // it.
            action_->retain();
            subScene->setAnimationSpeed(own->animation(), own->speed());
            subScene->setTransitionTime(own->animation(), own->transitionTime());
        }
    }
}

void VxComponentKeyframeAnimation::stop()
{
    const std::shared_ptr<VxModelComponentKeyframeAnimation> own = componentModel();
    if (!own) {
        return;
    }
    for (VxComponentSubScene* subScene : drivenSubScenes()) {
        subScene->stopAnimation(own->animation());
        // The action is cleared before the end is sent, so later passes find none and do not
        // repeat it. With no action followed, stopping sends nothing.
        if (action_ != nullptr) {
            clearAction();
            endSent_ = false;
            sendEnd();
        }
    }
}

void VxComponentKeyframeAnimation::receiveBool(VxComponent*, VxBaseAttribute* port, bool value)
{
    if (matchesAttribute(port, "Play")) {
        if (value) {
            play();
        }
    } else if (matchesAttribute(port, "Stop")) {
        stop();
    }
}

void VxComponentKeyframeAnimation::start()
{
    const std::shared_ptr<VxModelComponentKeyframeAnimation> own = componentModel();
    if (own && own->playAtStart()) {
        play();
    }
}

void VxComponentKeyframeAnimation::update(float)
{
    const std::shared_ptr<VxModelComponentKeyframeAnimation> own = componentModel();
    if (action_ == nullptr || !own) {
        return;
    }
    if (!action_->isDone() && action_->getTarget() != nullptr) {
        float duration = 0.0f;
        float elapsed = 0.0f;
        // With a length of 2 seconds and a transition time of 0.5, the end goes out in the first
        // update with 1.5 seconds or more elapsed. A length of 0 is excluded because it would pass
        // the remaining-time test at once.
        if (!endSent_ && actionTime(action_, &duration, &elapsed) && duration > 0.0f &&
            duration - elapsed <= own->transitionTime()) {
            sendEnd();
            endSent_ = true;
        }
        return;
    }
    // The action is done or has lost its target. Dropping it makes the next update return early,
    // so the end is not sent again.
    clearAction();
    if (!endSent_) {
        sendEnd();
    }
}
