/*
 * Gives an object a velocity, a visual and a sound for as long as the move is active, which the
 * base class's enabled flag records. Controls, contacts and the start event only raise request
 * flags. update handles these in a fixed order: it ends the object's moves if asked to, starts
 * this one, then ends it if that was requested. setActive does the switching and settles the
 * velocity through applyVelocity, and update then imposes it on the body each time.
 */
#include "behaviours/world2d/VxComponentMove.h"

#include "behaviours/world2d/VxComponentIsoJump.h"
#include "core/VxModelCast.h"
#include "models/components/VxBaseModelComponentMove.h"
#include "models/objects/VxModelObjectAsset.h"
#include "models/resources/VxModelPolygon.h"
#include "player/interface/VxPObjectButtonSwitch.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPObjectAsset.h"

#include <box2d/b2_body.h>

namespace {

// Special values of the affected asset id. Other values are compared with the id of the asset that
// the touched object places.
constexpr std::int32_t kAnyObject = -1;
constexpr std::int32_t kAnyCharacter = -2;
constexpr std::int32_t kAnyUnit = -3;

std::shared_ptr<VxBaseModelComponentMove> moveModel(const VxComponent& component)
{
    return modelKindCast<VxBaseModelComponentMove>(component.model());
}

} // namespace

void VxComponentMove::setModel(std::shared_ptr<VxModelComponent> model)
{
    VxComponent::setModel(std::move(model));
    const auto move = moveModel(*this);
    if (!move)
        return;
    bindControl(
        move->event(), [this](engine::Node* control) { onControlPressed(control); },
        [this](engine::Node* control) { onControlReleased(control); }, "VxComponentMove");
    const std::string operation = move->mathematicalOperation();
    // Any text other than these two means that the model's velocity replaces the present one.
    velocityOperation_ = operation == "kAdd" ? kAdd : operation == "kMultiply" ? kMultiply : kSet;
    moveSound_ = makeSound(move->sound());
}

void VxComponentMove::setAsset(VxPObjectAsset* asset)
{
    VxComponent::setAsset(asset);
    const auto move = moveModel(*this);
    if (!move || !asset)
        return;
    // Without a frame there is no layer, and setActive falls back to the object's own collision
    // shape.
    moveAnimation_ = makeLayer(move->animation(), true);
    const std::string event = move->event();
    if (event == "kEventCollision") {
        asset->addCallback(VxPObjectAsset::kCallbackContact, this,
                           [this](VxPObjectAsset* self, VxPObjectAsset* other) { onContact(self, other); });
    } else if (event == "kEventStart") {
        // No exclusive request here, so a move that begins with the object leaves its other moves
        // running.
        activateRequested_ = true;
    }
}

void VxComponentMove::onControlPressed(engine::Node*)
{
    const auto move = moveModel(*this);
    if (move && !move->activateOnRelease() && !isEnabled()) {
        activateRequested_ = true;
        exclusiveRequested_ = true;
    }
}

void VxComponentMove::onControlReleased(engine::Node*)
{
    const auto move = moveModel(*this);
    if (!move)
        return;
    // In this mode the release starts the move and does not end it; the end comes from the timeout
    // or from another move's exclusive request. The object's other moves are not ended either.
    if (move->activateOnRelease()) {
        if (!isEnabled())
            activateRequested_ = true;
    } else if (isEnabled()) {
        // Only requested here: update ends the move, so visuals are not changed from inside the
        // input callback.
        deactivateRequested_ = true;
    } else {
        // A press and a release before the next update cancel each other.
        activateRequested_ = false;
        exclusiveRequested_ = false;
    }
}

// Only raises requests, as a contact is reported during the physics step. Both objects must be
// characters or units.
void VxComponentMove::onContact(VxPObjectAsset*, VxPObjectAsset* other)
{
    const auto move = moveModel(*this);
    VxPObjectAsset* self = asset();
    if (!move || !self || !other || isEnabled())
        return;
    const std::int32_t actors = VxPObject::kTypeCharacter | VxPObject::kTypeUnit;
    if ((self->objectType() & actors) == 0 || (other->objectType() & actors) == 0)
        return;
    const std::int32_t affected = move->affectedAssetId();
    // -1 accepts whatever passed the type test above, while an id such as 7 is left to
    // placesAsset.
    bool accepted = affected == kAnyObject;
    if (affected == kAnyCharacter)
        accepted = (other->objectType() & VxPObject::kTypeCharacter) != 0;
    else if (affected == kAnyUnit)
        accepted = (other->objectType() & VxPObject::kTypeUnit) != 0;
    if (!accepted)
        accepted = placesAsset(*other, affected);
    if (accepted) {
        activateRequested_ = true;
        exclusiveRequested_ = true;
    }
}

void VxComponentMove::setEnabled(bool enabled)
{
    setActive(enabled, false);
}

// With keep true the body's present velocity is held as it is; with false the model's velocity is
// combined with it.
void VxComponentMove::setActive(bool active, bool keep)
{
    VxPObjectAsset* object = asset();
    // Asking for the present state does nothing, so each added visual is removed once and the
    // sound does not start again.
    if (!object || active == isEnabled() || isDyingOrRemoved(*object))
        return;
    // Names the base class because the override above leads back here, and the flag would never
    // change.
    VxComponent::setEnabled(active);
    const auto move = moveModel(*this);
    if (!active) {
        hideVisual();
        return;
    }
    if (move && move->forcedSwitchButton())
        VxPObjectButtonSwitch::toggleSwitchStates();
    if (moveSound_)
        moveSound_->play(false, false);
    object->setMovable(false);
    // A timeout of 0 or less sets no limit, since update counts down only from a positive value.
    timeoutLeft_ = move ? move->timeout() : 0.0f;
    if (moveAnimation_ && moveAnimation_->childCount() > 0) {
        moveAnimation_->restart();
        visualNode_ = moveAnimation_;
        visualPolygon_ = move->collisionShape();
    } else {
        // Without an animation the visual has no node, only the shape of the asset that the object
        // places.
        const auto placed = modelKindCast<VxModelObjectAsset>(object->getModel());
        visualNode_ = nullptr;
        visualPolygon_ = placed ? modelKindCast<VxModelPolygon>(placed->collisionShape()) : nullptr;
    }
    // The node and the shape stay in the fields because hideVisual has to remove the same pair.
    object->addStateVisual(VxPObjectAsset::kVisualMove, visualNode_, visualPolygon_);
    applyVelocity(keep);
}

void VxComponentMove::hideVisual()
{
    VxPObjectAsset* object = asset();
    object->removeStateVisual(VxPObjectAsset::kVisualMove, visualNode_, visualPolygon_);
    // Without a node the move had no picture of its own, so there is nothing to hide or stop.
    if (visualNode_) {
        moveAnimation_->setVisible(false);
        moveAnimation_->stop();
    }
    visualNode_ = nullptr;
    visualPolygon_.reset();
    object->setMovable(true);
}

void VxComponentMove::applyVelocity(bool keep)
{
    const auto move = moveModel(*this);
    b2Body* body = asset() ? asset()->getBody() : nullptr;
    if (body) {
        // Read first, as the starting point for adding and multiplying.
        linearVelocity_ = engine::Vec2(body->GetLinearVelocity().x, body->GetLinearVelocity().y);
        angularVelocity_ = body->GetAngularVelocity();
    } else if (keep) {
        linearVelocity_ = engine::Vec2::ZERO;
        angularVelocity_ = 0.0f;
    }
    // Multiplying needs a velocity to start from, and without a body there is none.
    if (keep || !move || (!body && velocityOperation_ == kMultiply))
        return;
    // Without a body, adding starts from nothing: set and add both take the
    // model's value.
    const auto combine = [this, body](float value, float given) {
        // With 3 on the body and 2 in the model, set gives 2, add gives 5 and multiply gives 6.
        // This happens once per activation, so the result does not grow from update to update.
        if (!body || velocityOperation_ == kSet)
            return given;
        return velocityOperation_ == kAdd ? value + given : value * given;
    };
    const engine::Vec2 given = move->linearVelocity();
    if (move->hasLinearVelocityX())
        linearVelocity_.x = combine(linearVelocity_.x, given.x);
    if (move->hasLinearVelocityY())
        linearVelocity_.y = combine(linearVelocity_.y, given.y);
    if (move->hasAngularVelocity())
        angularVelocity_ = combine(angularVelocity_, move->angularVelocity());
}

// Relies on VxComponentIsoJump keeping its enabled flag set while a jump is in progress. The
// caller has checked that there is an object.
bool VxComponentMove::objectJumps() const
{
    for (VxComponent* component : asset()->components()) {
        auto* jump = dynamic_cast<VxComponentIsoJump*>(component);
        if (jump && jump->isEnabled())
            return true;
    }
    return false;
}

void VxComponentMove::update(float dt)
{
    VxPObjectAsset* object = asset();
    if (!object)
        return;
    if (exclusiveRequested_) {
        // Cleared first, so that the other moves' nested updates end.
        exclusiveRequested_ = false;
        for (VxComponent* component : object->components()) {
            auto* move = dynamic_cast<VxComponentMove*>(component);
            if (!move)
                continue;
            // Another move gets its own update first, so that a request waiting there is taken up
            // now and then ended, instead of starting after this move has begun.
            if (move != this)
                move->update(dt);
            // Applies to this move too: if it is active, it ends here and starts afresh below.
            move->setEnabled(false);
        }
    }
    if (activateRequested_) {
        // The move waits for the object's jump to land.
        if (objectJumps())
            return;
        // Cleared only after the jump test, so the request survives until the object has landed.
        activateRequested_ = false;
        setEnabled(true);
    }
    if (deactivateRequested_) {
        deactivateRequested_ = false;
        setEnabled(false);
    }
    if (!isEnabled())
        return;
    const auto move = moveModel(*this);
    b2Body* body = object->getBody();
    if (move && body && object->isActivated() && !object->isStopped()) {
        // Imposed at every update, so the physics cannot wear the velocity down. An axis that the
        // model does not set keeps the body's present value.
        const b2Vec2 current = body->GetLinearVelocity();
        body->SetLinearVelocity(b2Vec2(move->hasLinearVelocityX() ? linearVelocity_.x : current.x,
                                       move->hasLinearVelocityY() ? linearVelocity_.y : current.y));
        if (move->hasAngularVelocity())
            body->SetAngularVelocity(angularVelocity_);
    }
    if (timeoutLeft_ > 0.0f) {
        // A timeout of 0.5 with steps of 0.2 goes to 0.3, 0.1 and -0.1: the third update raises
        // the request and the fourth ends the move.
        timeoutLeft_ -= dt;
        if (timeoutLeft_ <= 0.0f)
            deactivateRequested_ = true;
    }
}

void VxComponentMove::stateChanged()
{
    VxPObjectAsset* object = asset();
    if (!object || object->state() != VxPObject::kStateDying || !isEnabled())
        return;
    // setActive refuses a dying object, so the flag and the visual are cleared directly.
    VxComponent::setEnabled(false);
    hideVisual();
}
