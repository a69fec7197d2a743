/*
 * Waits in the idle state until a player character touches it, then applies its effect for a set
 * time and removes itself. A contact only requests the active state; setState runs activatePowerup
 * and deactivatePowerup on the changes, and update counts the time down, moves the reward labels
 * and keeps the power-up on its character or on the screen. The target and the start sound are
 * plain pointers that can go away first, so callbacks clear them. The start animation may be
 * handed to the target while the effect runs and has to be taken back before it is detached or
 * released.
 */
#include "player/world2d/VxPObjectAssetPowerup.h"

#include "core/VxModelCast.h"
#include "core/VxModelController.h"
#include "core/VxModelGeneralSettings.h"
#include "core/VxRandom.h"
#include "core/attributes/VxAttributeInt.h"
#include "core/attributes/VxMemberValue.h"
#include "engine/director/Director.h"
#include "engine/label/LabelBMFont.h"
#include "models/objects/VxModelAssetPowerup.h"
#include "models/objects/VxModelObjectAssetPowerup.h"
#include "models/resources/VxModelAnimation.h"
#include "models/resources/VxModelFont.h"
#include "models/resources/VxModelSound.h"
#include "player/input/VxPInputController.h"
#include "player/services/VxScoreTable.h"
#include "player/sound/VxSound.h"
#include "player/world2d/VxPAnimationObject.h"
#include "player/world2d/VxPGameplaySettings.h"
#include "player/world2d/VxPObjectAssetCharacter.h"
#include "player/world2d/VxPPowerupWorld.h"
#include "player/world2d/VxPhysicsGuard.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kPixelsToMetres = 0.05f;
constexpr float kLabelPi = 3.14159265358f;

// The size every power-up takes for itself: the first idle animation's,
// kept for the life of the program.
engine::Rect sharedBounds(0.0f, 0.0f, 0.0f, 0.0f);

// Moves the node under the new parent, keeping it alive on the way.
void moveUnder(engine::Node* node, engine::Node* parent)
{
    if (node->getParent() == parent)
        return;
    node->retain();
    if (node->getParent())
        node->removeFromParent();
    parent->addChild(node);
    node->release();
}

// Detaching does not free the animation: the power-up keeps its own reference until its
// destructor.
void stopAndDetach(VxPAnimationObject* animation)
{
    animation->stop();
    if (animation->getParent())
        animation->removeFromParent();
}

} // namespace

// Null is a normal result here: the model is of another kind or the appearance roll failed. A
// chance above 99 skips the roll.
VxPObjectAsset* VxPObjectAssetPowerup::create(const std::shared_ptr<VxModelObject>& model)
{
    const auto powerup = modelCast<VxModelObjectAssetPowerup>(model);
    if (!powerup)
        return nullptr;
    const std::int32_t chance = powerup->appearanceChance();
    if (chance > 99 || chance >= VxRandom::next() % 100)
        return new VxPObjectAssetPowerup(model);
    return nullptr;
}

VxPObjectAssetPowerup::VxPObjectAssetPowerup(const std::shared_ptr<VxModelObject>& model) : VxPObjectAsset(model)
{
    setObjectType(kTypePowerup);
    m_collisionType = 1;
    m_linearMovement = true;

    const auto powerup = powerupModel();
    if (!powerup)
        return;
    if (const auto idle = powerup->idleAnimation()) {
        // The power-up owns the reference from `new`, and addChild adds the parent's. The
        // animation can therefore leave the scene and still be used later.
        m_idleAnimation = new VxPAnimationObject(idle, this, false);
        addChild(m_idleAnimation);
        m_idleAnimation->setOpacity(powerup->opacityAt(0.0f, 0));
    }
    if (const auto start = powerup->startAnimation()) {
        // Not added as a child yet; activatePowerup does that.
        m_startAnimation = new VxPAnimationObject(start, this, false);
        // A looping animation has no end to report, so it runs until the effect is over.
        if (!start->loop())
            m_startAnimation->setLoopCallback([this]() { onStartAnimationFinished(); });
        m_startAnimation->setVisible(false);
        m_startAnimation->setLocalZOrder(valueOf(powerup->zDepthAttribute()));
    }
    m_coinRewardLabel = makeRewardLabel(powerup->rewardCoins(), powerup->showCoinReward());
    m_pointsRewardLabel = makeRewardLabel(powerup->rewardPoints(), powerup->showPointsReward());

    const std::string placement = powerup->animationPlacement();
    // Any other placement leaves both flags false, and the power-up then stays where it was put.
    m_characterConstraint = placement == "kPowerupCharacterConstraint";
    m_screenConstraint = placement == "kPowerupScreenConstraint";
    const std::string type = powerup->powerupType();
    // Kinds with an effect end an older active one of the same kind in setState; coins and plain
    // power-ups may run side by side.
    m_hasEffect = type != "kPowerupCoin" && type != "kPowerupNone";
    m_timeLeft = powerup->duration();
}

VxPObjectAssetPowerup::~VxPObjectAssetPowerup()
{
    // A start sound that plays on must no longer reach this power-up.
    if (m_startSound)
        m_startSound->setReleaseCallback(nullptr);
    m_startSound = nullptr;
    // Comes first because ending the effect still needs the target and both animations.
    if (m_powerupActive)
        deactivatePowerup();
    if (m_target)
        m_target->removeCallback(this);
    if (m_idleAnimation)
        m_idleAnimation->release();
    m_idleAnimation = nullptr;
    if (m_startAnimation) {
        // The target may still be showing the animation, so it is taken back before its reference
        // is released.
        takeBackStartAnimation();
        m_startAnimation->release();
    }
    m_startAnimation = nullptr;
    m_target = nullptr;
}

std::shared_ptr<VxModelObjectAssetPowerup> VxPObjectAssetPowerup::powerupModel() const
{
    return modelCast<VxModelObjectAssetPowerup>(getModel());
}

// Gives null when there is no reward, when the model hides it or when no font is found, so later
// code tests the pointer. The label is not owned by the caller and stays valid while it is a
// child.
engine::LabelBMFont* VxPObjectAssetPowerup::makeRewardLabel(std::int32_t reward, bool shown)
{
    if (reward < 1 || !shown)
        return nullptr;
    const auto font = VxModelController::getInstance()->firstModelOfClass<VxModelFont>();
    engine::LabelBMFont* label = font ? font->createLabel() : nullptr;
    if (!label)
        return nullptr;
    label->setVisible(false);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setAlignment(engine::TextHAlignment::CENTER);
    label->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(label);
    // The power-up keeps it as its child only.
    label->release();
    return label;
}

std::string VxPObjectAssetPowerup::powerupType() const
{
    const auto powerup = powerupModel();
    return powerup ? powerup->powerupType() : std::string();
}

// Moves the removal callback along with the pointer, so that just the current target can clear it.
void VxPObjectAssetPowerup::setTarget(VxPObjectAsset* target)
{
    if (m_target)
        m_target->removeCallback(this);
    m_target = target;
    if (m_target)
        m_target->addCallback(kCallbackRemoval, this, [this](VxPObjectAsset*, VxPObjectAsset*) { onTargetRemoved(); });
}

void VxPObjectAssetPowerup::beginContact(VxPObjectAsset* other, b2Contact*, std::int32_t)
{
    const std::int32_t own = state();
    // A power-up that is already active or on its way out takes no second contact, so its target
    // cannot change in the middle of an effect.
    if (own == kStateActive || own == kStateDying || own == kStateRemoved || !other)
        return;
    const std::int32_t bits = other->objectType();
    // Spawned copies of a character do not collect power-ups.
    if ((bits & kTypeCharacter) == 0 || (bits & kTypeSpawnedCopy) != 0)
        return;
    if (other->state() == kStateDying || other->state() == kStateRemoved)
        return;
    setTarget(other);
    // Activation waits for the next update, outside the physics step.
    requestState(kStateActive);
}

// The start sound ends with its target.
void VxPObjectAssetPowerup::onTargetRemoved()
{
    m_target = nullptr;
    if (VxSound* sound = m_startSound) {
        m_startSound = nullptr;
        // Cleared before the sound is destroyed, so that destroying it does not call back into
        // this object.
        sound->setReleaseCallback(nullptr);
        VxSound::destroy(sound);
    }
}

void VxPObjectAssetPowerup::setState(std::int32_t newState)
{
    const std::int32_t old = state();
    if (newState == old)
        return;
    // The new state is in place before the work below, which may call setState again.
    VxPObjectAsset::setState(newState);
    switch (newState) {
    case kStateIdle: {
        // Restores the model's scale, since following a character overwrites it in update.
        const engine::Vec2 scale = getModel() ? getModel()->scaleAt(0.0f, 0) : engine::Vec2(1.0f, 1.0f);
        setScaleX(scale.x);
        setScaleY(scale.y);
        break;
    }
    case kStateActive:
        if (m_hasEffect) {
            // Power-ups of one kind do not stack: the newer ends the older.
            if (VxPPowerupWorld* world = VxPPowerupWorld::running()) {
                // The older one ends before this one starts. For a magnet the other order would
                // switch the magnet on and then off again, leaving the new power-up without
                // effect.
                if (VxPObjectAssetPowerup* older = world->findActivePowerup(powerupType(), this))
                    older->setState(kStateDying);
            }
        }
        activatePowerup();
        break;
    case kStateRemoved:
        // When the power-up comes from the dying state, the effect has been ended already.
        // deactivatePowerup itself sets the removed state while m_powerupActive is still true, and
        // the test on the old state stops it from running a second time.
        if (old != kStateDying && m_powerupActive)
            deactivatePowerup();
        // Dropped after the deactivation, which uses the target to take the animation back.
        if (m_target) {
            m_target->removeCallback(this);
            m_target = nullptr;
        }
        break;
    case kStateDying:
        // Only an active power-up has an effect to end.
        if (old == kStateActive)
            deactivatePowerup();
        break;
    default:
        break;
    }
}

// The power-up passes itself as the protector, so adding and removing must be done with the same
// object.
void VxPObjectAssetPowerup::protectCharacters(bool add)
{
    for (VxPObjectAssetCharacter* character : VxPInputController::getInstance()->playerCharacters()) {
        if (add)
            character->addProtector(this);
        else
            character->removeProtector(this);
    }
}

// Shows the animations and labels, plays the sound, pays the rewards and then starts the effect of
// the power-up's type. Without a running world, the parts that need one are skipped while the
// game-wide rewards are still paid.
void VxPObjectAssetPowerup::activatePowerup()
{
    if (m_powerupActive)
        return;
    m_powerupActive = true;
    const auto powerup = powerupModel();
    VxPInputController* input = VxPInputController::getInstance();
    VxPPowerupWorld* world = VxPPowerupWorld::running();

    // An animation tied to a character is not started when no character is alive.
    if (m_startAnimation && (!m_characterConstraint || input->hasLiveCharacter())) {
        m_startAnimation->restart();
        moveUnder(m_startAnimation, this);
        m_startAnimation->setVisible(true);
    }

    if (const auto sound = powerup ? powerup->startSound() : nullptr) {
        // An earlier sound may still be playing. Its callback would clear the pointer to the new
        // sound when it ends.
        if (m_startSound)
            m_startSound->setReleaseCallback(nullptr);
        m_startSound = new VxSound(sound, 1);
        // The sound frees itself when it is done, and the callback clears the pointer so that
        // update does not touch a freed sound.
        m_startSound->setReleaseWhenDone(true);
        m_startSound->setReleaseCallback([this]() { m_startSound = nullptr; });
        // A refused play releases the sound at once; the callback then
        // clears the pointer.
        m_startSound->play(false, false);
    }

    // Tied to a character, the idle picture goes whatever the behaviour is; otherwise it stays
    // unless it is replaced.
    if (m_idleAnimation && m_characterConstraint)
        stopAndDetach(m_idleAnimation);

    const std::string behaviour = powerup ? powerup->animationBehaviour() : std::string();
    if (behaviour == "kReplaceBehaviour") {
        if (m_idleAnimation)
            stopAndDetach(m_idleAnimation);
        auto* character = dynamic_cast<VxPObjectAssetCharacter*>(m_target);
        // The character takes over the start animation as its own picture; the overlay case below
        // adds it on top instead. takeBackStartAnimation has to undo both.
        if (m_characterConstraint && character)
            character->addStateVisual(kVisualPowerup, m_startAnimation, nullptr);
    } else if (m_characterConstraint && m_target && behaviour == "kOverlayBehaviour") {
        m_target->attachOverlay(m_startAnimation);
    }

    const std::int32_t coins = powerup ? powerup->rewardCoins() : 0;
    const std::int32_t points = powerup ? powerup->rewardPoints() : 0;
    // The labels show what the current record gains, which the head-up
    // display shows: while a 2D world runs without a 3D scene that record is
    // the game-wide one, and it is rewarded twice (below).
    const std::int64_t shown = world && &currentScores() == &scoresFor("") ? 2 : 1;
    // With a reward of 50 and a factor of 2 the label reads 100, the same amount the record gains.
    if (m_coinRewardLabel) {
        m_coinRewardLabel->setString(std::to_string(shown * coins));
        m_coinRewardLabel->setVisible(true);
        m_coinLabelRunning = true;
    }
    if (m_pointsRewardLabel) {
        m_pointsRewardLabel->setString(std::to_string(shown * points));
        m_pointsRewardLabel->setVisible(true);
        m_pointsLabelRunning = true;
    }

    if (powerup && world) {
        if (powerup->cameraFlash() > 0.0f)
            world->flash(powerup->cameraFlash());
        if (powerup->cameraShake() > 0.0f)
            world->shake(powerup->cameraShake());
    }

    const auto reward = [coins, points](VxScoreEntry& entry) {
        entry.coins.add(coins);
        entry.points.add(points);
    };
    reward(scoresFor(""));
    // While a 2D world runs without a 3D scene its record is the game-wide
    // one: that record is rewarded twice, as the world has always counted.
    if (world)
        reward(currentScores());

    const std::string type = powerupType();
    if (type == "kPowerupMagnet") {
        if (world)
            world->setMagnet(true);
    } else if (type == "kPowerupStrike") {
        // The push follows the screen's long side: to the right in landscape, upward otherwise. 30
        // metres per second are 600 pixels per second at 0.05 metres per pixel.
        const bool landscape =
            VxModelGeneralSettings::shared()->orientation() == VxModelGeneralSettings::kOrientationLandscape;
        const b2Vec2 velocity = landscape ? b2Vec2(30.0f, 0.0f) : b2Vec2(0.0f, 30.0f);
        for (VxPObjectAssetCharacter* character : input->playerCharacters()) {
            // Protection for the length of the push; deactivatePowerup takes it away in the same
            // branch as invincibility.
            character->addProtector(this);
            if (b2Body* body = character->getBody())
                VxPhysicsGuard::setLinearVelocity(body, velocity);
        }
    } else if (type == "kPowerupInvincibility") {
        protectCharacters(true);
    } else if (type == "kPowerupKillAllEnemies") {
        if (world)
            world->killAllEnemies();
    } else if (type == "kPowerupCheckpoint") {
        if (world)
            world->saveCheckpoint(positionInGameField(), checkpointValue());
    } else if (type == "kPowerupRestartCheckpoint") {
        if (world)
            world->requestRestart(4);
    } else if (type == "kPowerupNextCheckpoint") {
        // Only noted here. update acts on it at its end, after the labels, the placement and the
        // timer.
        if (world)
            m_nextCheckpointPending = true;
    } else if (type == "kPowerupGameplay") {
        if (const auto asset = powerup ? powerup->powerupAsset() : nullptr) {
            // deactivatePowerup takes the overrides back with pop() under the same condition, a
            // model with a power-up asset. The two conditions must stay alike, or settings stay
            // behind or too many are popped.
            asset->applyGameplayOverrides();
            b2World* physics = world ? world->physicsWorld() : nullptr;
            if (physics) {
                // The physics world keeps its own copy of the gravity, so a change in the settings
                // has to be handed over.
                const engine::Vec2& gravity = m_gameplaySettings->gravity();
                VxPhysicsGuard::setGravity(physics, b2Vec2(gravity.x, gravity.y));
            }
            if (m_target) {
                m_target->update(0.0f);
                m_target->update(0.0f);
            }
        }
    } else if (type == "kPowerupEndGame") {
        if (world)
            m_endGamePending = true;
    }
}

// Reverses what activatePowerup switched on for the magnet, strike, invincibility and gameplay
// types; rewards and the other types leave nothing to undo. With no reward labels it goes straight
// on to the removed state.
void VxPObjectAssetPowerup::deactivatePowerup()
{
    if (!m_powerupActive)
        return;
    const auto powerup = powerupModel();
    VxPPowerupWorld* world = VxPPowerupWorld::running();

    if (powerup)
        VxSound::playAndRelease(powerup->endSound(), 1, false, false);

    const std::string type = powerupType();
    if (type == "kPowerupMagnet") {
        if (world)
            world->setMagnet(false);
    } else if (type == "kPowerupStrike" || type == "kPowerupInvincibility") {
        protectCharacters(false);
    } else if (type == "kPowerupGameplay") {
        if (powerup && powerup->powerupAsset()) {
            // Popped first, so that the gravity read below is the one from before the overrides.
            m_gameplaySettings->pop();
            b2World* physics = world ? world->physicsWorld() : nullptr;
            if (physics) {
                const engine::Vec2& gravity = m_gameplaySettings->gravity();
                VxPhysicsGuard::setGravity(physics, b2Vec2(gravity.x, gravity.y));
            }
        }
    }

    if (m_idleAnimation)
        stopAndDetach(m_idleAnimation);
    if (m_startAnimation) {
        // The target gives the animation up before it is detached from whatever parent it has.
        takeBackStartAnimation();
        stopAndDetach(m_startAnimation);
    }

    // A running reward label keeps the power-up in state 4 until it ends.
    if (!m_coinLabelRunning && !m_coinRewardLabel && !m_pointsLabelRunning && !m_pointsRewardLabel)
        setState(kStateRemoved);
    m_powerupActive = false;
}

// Does nothing once the target is gone. A replaced character picture is removed and hidden, an
// overlay is detached; any other behaviour handed nothing over.
void VxPObjectAssetPowerup::takeBackStartAnimation()
{
    if (!m_startAnimation || !m_target)
        return;
    const auto powerup = powerupModel();
    const std::string behaviour = powerup ? powerup->animationBehaviour() : std::string();
    auto* character = dynamic_cast<VxPObjectAssetCharacter*>(m_target);
    if (behaviour == "kReplaceBehaviour" && m_characterConstraint && character) {
        character->removeStateVisual(kVisualPowerup, m_startAnimation, nullptr);
        m_startAnimation->setVisible(false);
    } else if (behaviour == "kOverlayBehaviour") {
        m_target->detachOverlay(m_startAnimation);
    }
}

// Only the picture ends here; the effect runs on until its time is up.
void VxPObjectAssetPowerup::onStartAnimationFinished()
{
    if (!m_startAnimation)
        return;
    m_startAnimation->setVisible(false);
    takeBackStartAnimation();
}

bool VxPObjectAssetPowerup::advanceLabel(engine::LabelBMFont* label, float& time, float dt)
{
    time += dt;
    // An arc to the right that ends below its start: at 0.5 seconds the label is at (30, 50) with
    // opacity 127, at 1 second it is at (60, -20) and fully faded.
    label->setPosition(engine::Vec2(60.0f * time, 60.0f * std::sin(kLabelPi * time) - 20.0f * time));
    const int opacity = static_cast<int>((1.0f - time) * 255.0f);
    // The last step usually goes past 1 second. At 1.1 the opacity is -25, which would wrap round
    // to 231 without the clamp and flash the label.
    label->setOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0, 255)));
    return time > 1.0f;
}

void VxPObjectAssetPowerup::update(float dt)
{
    VxPObjectAsset::update(dt);
    VxPInputController* input = VxPInputController::getInstance();

    // With no character left alive the start sound fades by its full volume in one second: from
    // 0.5, a step of 0.1 leaves 0.4. At zero it is destroyed.
    if (m_startSound && !input->hasLiveCharacter()) {
        const float volume = std::max(0.0f, m_startSound->volume() - dt);
        if (volume <= 0.0f) {
            VxSound* sound = m_startSound;
            m_startSound = nullptr;
            sound->setReleaseCallback(nullptr);
            VxSound::destroy(sound);
        } else {
            m_startSound->setVolume(volume);
        }
    }

    const auto runLabel = [this, dt](engine::LabelBMFont* label, bool running, float& time) {
        if (!running || !label)
            return;
        // A finished label goes on reporting true at later updates. A power-up that outlasts its
        // label is therefore removed at the first update after it starts dying, and one that ends
        // sooner waits for the label.
        if (advanceLabel(label, time, dt)) {
            if (state() == kStateDying)
                setState(kStateRemoved);
            label->setVisible(false);
        }
    };
    runLabel(m_coinRewardLabel, m_coinLabelRunning, m_coinLabelTime);
    runLabel(m_pointsRewardLabel, m_pointsLabelRunning, m_pointsLabelTime);

    engine::Node* parent = getParent();
    // Positions are in the parent's space, so under a parent other than the game field both
    // position and scale have to be converted.
    const bool foreignParent = parent && parent != gameField();
    if (m_characterConstraint && state() != kStateIdle && m_target) {
        engine::Vec2 position = m_target->getPosition();
        if (foreignParent)
            position = parent->convertToNodeSpace(m_target->convertToWorldSpace(engine::Vec2(0.0f, 0.0f)));
        setPosition(position);
        // The body is moved as well, so that it does not stay behind where the power-up was
        // collected.
        if (b2Body* body = getBody())
            VxPhysicsGuard::setTransform(body, b2Vec2(position.x * kPixelsToMetres, position.y * kPixelsToMetres),
                                         body->GetAngle());
        float scaleX = m_target->getScaleX();
        float scaleY = m_target->getScaleY();
        if (foreignParent) {
            // The parent's scale is multiplied in when drawing: a target at scale 1 under a parent
            // at scale 2 needs 0.5 here. A parent scaled to 0 would make this infinite.
            scaleX /= parent->getScaleX();
            scaleY /= parent->getScaleY();
        }
        setScaleX(scaleX);
        setScaleY(scaleY);
        // A dying character gives the animation up at once, though the effect may still have time
        // left.
        if (m_target->state() == kStateDying && m_startAnimation) {
            takeBackStartAnimation();
            stopAndDetach(m_startAnimation);
        }
    } else if (m_screenConstraint && state() != kStateIdle) {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        const engine::Vec2 field = gameField() ? gameField()->getPosition() : engine::Vec2(0.0f, 0.0f);
        // Taking off the field's position keeps the power-up in the middle of the window while the
        // field scrolls. In a 960 by 640 window with the field at (-300, 0) it goes to (780, 320).
        setPosition(engine::Vec2(window.width * 0.5f - field.x, window.height * 0.5f - field.y));
        if (m_startAnimation) {
            const engine::Rect& bounds = m_startAnimation->boundingRect();
            // An empty animation leaves the scale alone rather than making
            // it infinite.
            if (bounds.size.width > 0.0f && bounds.size.height > 0.0f)
                setScale(std::min(window.width / bounds.size.width, window.height / bounds.size.height));
        }
    }

    // A duration of zero or less ends the effect at the first update that finds the power-up
    // active.
    if (state() == kStateActive) {
        if (m_timeLeft > 0.0f)
            m_timeLeft -= dt;
        if (m_timeLeft <= 0.0f)
            setState(kStateDying);
    }

    if (m_nextCheckpointPending) {
        // Cleared before the world is called, so the request is carried out once even if the call
        // leads back here.
        m_nextCheckpointPending = false;
        if (VxPPowerupWorld* world = VxPPowerupWorld::running()) {
            world->nextCheckpoint();
            world->requestRestart(4);
        }
    }
    if (m_endGamePending) {
        m_endGamePending = false;
        if (VxPPowerupWorld* world = VxPPowerupWorld::running())
            world->endGame();
    }
}

void VxPObjectAssetPowerup::setVisible(bool visible)
{
    VxPObjectAsset::setVisible(visible);
    // Showing turns on at most one hidden animation, the start animation before the idle one. One
    // that is detached or handed to the target is left alone; hiding turns off both, wherever they
    // hang.
    if (visible) {
        if (m_startAnimation && m_startAnimation->getParent() == this && !m_startAnimation->isVisible()) {
            m_startAnimation->setVisible(true);
            return;
        }
        if (m_idleAnimation && m_idleAnimation->getParent() == this && !m_idleAnimation->isVisible())
            m_idleAnimation->setVisible(true);
        return;
    }
    if (m_idleAnimation && m_idleAnimation->isVisible())
        m_idleAnimation->setVisible(false);
    if (m_startAnimation && m_startAnimation->isVisible())
        m_startAnimation->setVisible(false);
}

engine::Rect VxPObjectAssetPowerup::boundingRect() const
{
    // The first power-up asked for its bounds fixes the size, with its own scale. An idle
    // animation of 80 by 60 at scale 0.5 gives 40 by 30 around the origin, and at (200, 100) the
    // result starts at (180, 85).
    if (sharedBounds.equals(engine::Rect(0.0f, 0.0f, 0.0f, 0.0f)) && m_idleAnimation) {
        const engine::Rect& idle = m_idleAnimation->boundingRect();
        const float width = idle.size.width * std::fabs(getScaleX());
        const float height = idle.size.height * std::fabs(getScaleY());
        sharedBounds = engine::Rect(-width * 0.5f, -height * 0.5f, width, height);
    }
    engine::Vec2 position = getPosition();
    engine::Node* parent = getParent();
    engine::Node* field = gameField();
    // The result is in the game field's space, so a position under another parent is taken through
    // world space.
    if (parent && field && parent != field)
        position = field->convertToNodeSpace(parent->convertToWorldSpace(position));
    return engine::Rect(sharedBounds.origin.x + position.x, sharedBounds.origin.y + position.y, sharedBounds.size.width,
                        sharedBounds.size.height);
}

void VxPObjectAssetPowerup::activate()
{
    // Without an idle animation initPhysics makes no body, and then there is nothing to activate.
    if (getBody())
        VxPObjectAsset::activate();
}

bool VxPObjectAssetPowerup::castsShadow() const
{
    // An idle animation that is hidden, empty or detached casts no shadow.
    return m_idleAnimation && m_idleAnimation->isVisible() && m_idleAnimation->childCount() > 0 &&
           m_idleAnimation->getParent() == this;
}

void VxPObjectAssetPowerup::setMovable(bool movable)
{
    // An active power-up cannot be made immovable; such a request, for instance from a path that
    // catches it, is ignored.
    if (state() == kStateActive && !movable)
        return;
    VxPObjectAsset::setMovable(movable);
}

void VxPObjectAssetPowerup::initPhysics(b2World* world, std::int32_t flag, std::int32_t z)
{
    // No idle animation means no body here, so no contact can collect the power-up.
    if (!m_idleAnimation)
        return;
    VxPObjectAsset::initPhysics(world, flag, z);
    if (b2Body* body = getBody()) {
        // A sensor reports contacts without pushing back, so characters run through the power-up
        // instead of bumping into it. This covers the first fixture in the body's list.
        if (b2Fixture* fixture = body->GetFixtureList())
            fixture->SetSensor(true);
    }
}
