/*
 * Runs a jump by moving the object's pictures while its body stays in place. The control callbacks
 * only set flags; update takes up a request, moves the shown node and the overlays by the jump
 * velocity, and decides when the jump lands. startJump adds the visuals and locks the object's
 * movement, and endJump undoes both. An object that dies or is removed in mid-jump does not go
 * through endJump: stateChanged moves it to the height of its picture and clears the visuals.
 */
#include "behaviours/world2d/VxComponentIsoJump.h"

#include "core/VxModelCast.h"
#include "models/components/VxBaseModelComponentIsoJump.h"
#include "models/resources/VxModelPolygon.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPObjectAsset.h"
#include "player/world2d/VxPObjectAssetCharacter.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// 20 pixels make one metre of the physics world.
constexpr float kPixelsToMetres = 0.05f;
// The jump picture shows above the object's other layers.
constexpr int kPictureAbove = 500;

std::shared_ptr<VxBaseModelComponentIsoJump> jumpModel(const VxComponent& component)
{
    return modelKindCast<VxBaseModelComponentIsoJump>(component.model());
}

void stopSound(VxSound* sound)
{
    if (sound)
        sound->stop();
}

// Accepts null, because the ground layer is optional.
void hideAndStop(VxPAnimationObject* layer)
{
    if (!layer)
        return;
    layer->setVisible(false);
    layer->stop();
}

} // namespace

void VxComponentIsoJump::setModel(std::shared_ptr<VxModelComponent> model)
{
    VxComponent::setModel(std::move(model));
    const auto jump = jumpModel(*this);
    if (!jump)
        return;
    bindControl(
        jump->event(), [this](engine::Node* control) { onControlPressed(control); },
        [this](engine::Node* control) { onControlReleased(control); }, "VxComponentIsoJump");
    jumpSound_ = makeSound(jump->jumpSound());
    doubleJumpSound_ = makeSound(jump->doubleJumpSound());
}

void VxComponentIsoJump::setAsset(VxPObjectAsset* asset)
{
    VxComponent::setAsset(asset);
    const auto jump = jumpModel(*this);
    if (!jump || !asset)
        return;
    // Frames are not required for either layer, so a layer may exist without children; startJump
    // tests the jump picture for that.
    groundAnimation_ = makeLayer(jump->ground(), false);
    if (groundAnimation_)
        asset->addChild(groundAnimation_);
    jumpAnimation_ = makeLayer(jump->animation(), false, kPictureAbove);
    // A synchronised picture shows the frame of the jump's velocity, not of
    // its time.
    if (jumpAnimation_ && jump->syncronizeAnimation())
        jumpAnimation_->stop();
}

void VxComponentIsoJump::onControlPressed(engine::Node*)
{
    const auto jump = jumpModel(*this);
    // Kept up to date whichever edge starts the jump, since a continuous jump reads it in update.
    held_ = true;
    if (jump && !jump->activateOnRelease())
        jumpRequested_ = true;
}

void VxComponentIsoJump::onControlReleased(engine::Node*)
{
    const auto jump = jumpModel(*this);
    held_ = false;
    if (jump && jump->activateOnRelease())
        jumpRequested_ = true;
}

// The model's jump count bounds the sequence. With a count of 2, jumpCount_ 0 and 1 pass and a
// third request is refused; 1.5 also allows two.
void VxComponentIsoJump::startJump()
{
    VxPObjectAsset* object = asset();
    const auto jump = jumpModel(*this);
    if (!object || !jump || !jumpAnimation_ || jumpAnimation_->childCount() == 0)
        return;
    // A count that is not a number allows no jump.
    if (!(static_cast<float>(jumpCount_) < jump->jumpCount()) || isDyingOrRemoved(*object))
        return;
    // Only the first jump puts the picture back to zero. A further jump goes on from the height
    // already reached, with the full starting velocity again.
    if (jumping_) {
        if (doubleJumpSound_)
            doubleJumpSound_->play(false, false);
    } else {
        jumpAnimation_->setPosition(engine::Vec2::ZERO);
        if (jumpSound_)
            jumpSound_->play(false, false);
    }
    jumpVelocity_ = jump->jumpVelocity();
    ++jumpCount_;
    jumping_ = true;
    // Holds gravity off until the jump timeout has passed.
    rising_ = true;
    // The elapsed time runs on: "Jump Duration" bounds the whole sequence.
    sinceStart_ = 0.0f;
    jumpAnimation_->restart();
    // Added once per jump, also when it is already showing, which is why removeJumpVisuals repeats
    // the removal jumpCount_ times.
    object->addStateVisual(VxPObjectAsset::kVisualIsoJump, jumpAnimation_, jump->collisionShape());
    if (groundAnimation_) {
        // Taken afresh, because the object's z order may have changed since the layer was made.
        groundAnimation_->setLocalZOrder(object->getLocalZOrder());
        groundAnimation_->restart();
        groundAnimation_->setVisible(true);
    }
    object->setMovable(false);
}

void VxComponentIsoJump::removeJumpVisuals()
{
    const auto jump = jumpModel(*this);
    const std::shared_ptr<VxModelPolygon> shape = jump ? jump->collisionShape() : nullptr;
    for (std::int32_t i = 0; i < jumpCount_; ++i)
        asset()->removeStateVisual(VxPObjectAsset::kVisualIsoJump, jumpAnimation_, shape);
}

void VxComponentIsoJump::endJump()
{
    VxPObjectAsset* object = asset();
    if (!object || !jumpAnimation_)
        return;
    elapsed_ = 0.0f;
    jumping_ = false;
    rising_ = false;
    // Has to come before jumpCount_ is set to 0, or no visual would be removed.
    removeJumpVisuals();
    hideAndStop(jumpAnimation_);
    jumpCount_ = 0;
    object->setMovable(true);
    if (auto* character = dynamic_cast<VxPObjectAssetCharacter*>(object)) {
        // Going through false makes the following true a change even if the character already
        // counted as grounded.
        character->setGrounded(false);
        character->setGrounded(true);
    } else {
        object->setState(VxPObject::kStateIdle);
    }
    hideAndStop(groundAnimation_);
    stopSound(doubleJumpSound_);
    stopSound(jumpSound_);
}

int VxComponentIsoJump::synchronisedFrame(float startVelocity, float velocity, int frames)
{
    // A starting velocity of 0 would be a divisor below, and without frames the clamp would have
    // no valid range.
    if (frames <= 0 || startVelocity == 0.0f || !std::isfinite(startVelocity) || std::isnan(velocity))
        return 0;
    const float limit = std::fabs(startVelocity);
    const float v = std::clamp(velocity, -limit, limit);
    // With a start of 10 and 8 frames, velocity 10 gives frame 0, 5 gives 2, 0 gives 4, and -10
    // gives 8, which is cut to 7.
    const float position = (1.0f - (startVelocity + v) / (2.0f * startVelocity)) * static_cast<float>(frames);
    // The lowest velocity would give one past the last frame.
    return std::clamp(static_cast<int>(position), 0, frames - 1);
}

void VxComponentIsoJump::update(float dt)
{
    VxPObjectAsset* object = asset();
    const auto jump = jumpModel(*this);
    if (!object || !jump)
        return;
    // A height of 0 applies just what was stored while the physics step ran.
    if (liftPending_)
        lift(0.0f);
    if (jumpRequested_) {
        jumpRequested_ = false;
        startJump();
    }
    // The flag is copied from jumping_ only here, so it stays set after endJump until the next
    // update. VxComponentMove reads it to hold back a move.
    VxComponent::setEnabled(jumping_);
    if (jumping_) {
        // The shown node may be another visual than the jump picture, and it is the one that
        // moves. Without any, the jump ends at once.
        engine::Node* shown = object->currentVisualNode();
        if (!shown) {
            endJump();
            return;
        }
        const float step = jump->jumpSpeed() * dt;
        elapsed_ += dt;
        sinceStart_ += dt;
        std::vector<engine::Node*> moved = object->overlays();
        moved.insert(moved.begin(), shown);
        for (engine::Node* node : moved)
            node->setPosition(node->getPosition() + jumpVelocity_ * step);
        // Tested after the step, so a first step that does not raise the node above 0 lands
        // immediately.
        if (elapsed_ > jump->jumpDuration() || shown->getPosition().y <= 0.0f) {
            for (engine::Node* node : moved)
                node->setPosition(engine::Vec2::ZERO);
            endJump();
        } else {
            // Gravity changes the velocity after the move, so it is felt from the next step on. As
            // rising_ is cleared below this test, the first loss comes one update after the
            // timeout has passed.
            if (!rising_)
                jumpVelocity_ -= jump->jumpGravity() * step;
            if (sinceStart_ > jump->jumpTimeout())
                rising_ = false;
            // Skipped while another visual covers the jump picture.
            if (jumpAnimation_ && shown == jumpAnimation_ && jump->syncronizeAnimation()) {
                shownFrame_ = synchronisedFrame(jump->jumpVelocity().y, jumpVelocity_.y, jumpAnimation_->frameCount());
                jumpAnimation_->setFrameOfChildren(static_cast<unsigned int>(shownFrame_));
            }
        }
    }
    if (!jumping_) {
        if (jumpAnimation_)
            jumpAnimation_->setVisible(false);
        // Reached in the same update as the landing, so a held control starts the next jump
        // without a gap.
        if (jump->continuousJump() && held_)
            startJump();
    }
}

void VxComponentIsoJump::lift(float height)
{
    VxPObjectAsset* object = asset();
    // Heights add up while they wait, so a second call does not lose the first. A total of 40
    // pixels moves the body by 2 metres.
    const float total = pendingLift_ + height;
    b2Body* body = object->getBody();
    b2World* world = object->physicsWorld();
    // Box2D does not allow a body's transform to be set while its world is stepping.
    if (body && world && world->IsLocked()) {
        // Inside the physics step: at the next update.
        liftPending_ = true;
        pendingLift_ = total;
        return;
    }
    liftPending_ = false;
    pendingLift_ = 0.0f;
    if (body)
        body->SetTransform(body->GetPosition() + b2Vec2(0.0f, total * kPixelsToMetres), body->GetAngle());
    object->setPositionY(object->getPositionY() + total);
}

void VxComponentIsoJump::stateChanged()
{
    VxPObjectAsset* object = asset();
    if (!object || !jumping_ || !isDyingOrRemoved(*object))
        return;
    // The object dies where its picture was.
    jumping_ = false;
    // The height is read before the picture is put back to zero below; afterwards it would be
    // lost.
    lift(jumpAnimation_->getPosition().y);
    removeJumpVisuals();
    jumpAnimation_->setPosition(engine::Vec2::ZERO);
    jumpAnimation_->setVisible(false);
    if (groundAnimation_)
        groundAnimation_->setVisible(false);
}
